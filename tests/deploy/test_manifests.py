"""The Kubernetes manifests under deploy/: the fields a cluster acts on, and
the command each container runs, run here by the shell with the environment
the cluster gives it and stand-ins for the programs it starts."""

import os
import re
import shlex
import shutil
import stat
import subprocess
import tempfile
import unittest

import yaml

DEPLOY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "deploy")
IMAGE = "registry.example.com/vurntalvek:1.0.0"
SHARDS = 5
# What README.md tells to fill in with envsubst, and nothing else.
PARAMETERS = {"capture.yaml": {"IMAGE": IMAGE, "SHARDS": str(SHARDS)},
              "join.yaml": {"IMAGE": IMAGE}}


def load(name):
    """The manifest's objects after `envsubst` of its parameters, by kind and name."""
    with open(os.path.join(DEPLOY, name)) as file:
        text = file.read()
    wanted = PARAMETERS[name]
    for placeholder in re.findall(r"\$\{(\w+)\}|\$(\w+)", text):
        found = placeholder[0] or placeholder[1]
        # Outside the parameters only the shell's own variables may appear.
        assert found in wanted or found in ("OPTIONS", "JOB_COMPLETION_INDEX"), found
    text = re.sub(r"\$\{(\w+)\}|\$(\w+)",
                  lambda match: wanted.get(match[1] or match[2], match[0]), text)
    return {(item["kind"], item["metadata"]["name"]): item for item in yaml.safe_load_all(text)}


def only(items):
    assert len(items) == 1, items
    return items[0]


class ManifestTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.capture = load("capture.yaml")
        cls.join = load("join.yaml")
        cls.options = cls.capture[("ConfigMap", "vurntalvek-capture")]["data"]["OPTIONS"]

    def setUp(self):
        self.bin = tempfile.mkdtemp(prefix="vurntalvek-deploy-")
        self.addCleanup(shutil.rmtree, self.bin)
        # Stand-ins that note how they were started, one argument a line;
        # xvfb-run then runs its command, as the real one does.
        scripts = {"xvfb-run": 'while [ "${1#-}" != "$1" ]; do shift; done\nexec "$@"\n',
                   "vurntalvek-capture": ""}
        for program, rest in scripts.items():
            path = os.path.join(self.bin, program)
            with open(path, "w") as script:
                script.write(f'#!/bin/sh\necho "@{program}"\nprintf "%s\\n" "$@"\n{rest}')
            os.chmod(path, stat.S_IRWXU)

    def run_container(self, container, environment):
        """The argv of each program the container's command starts, in order."""
        env = {"PATH": self.bin + os.pathsep + os.environ["PATH"], **environment}
        for source in container.get("envFrom", []):
            config = self.capture[("ConfigMap", source["configMapRef"]["name"])]
            env.update(config["data"])
        for argument in container["command"] + container["args"]:
            # The kubelet would replace $(NAME) of a variable it knows.
            for name in re.findall(r"\$\((\w+)\)", argument):
                self.assertNotIn(name, env, f"the kubelet would expand $({name})")
        result = subprocess.run(container["command"] + container["args"], env=env,
                                capture_output=True, text=True, check=True, timeout=30)
        programs = []
        for line in result.stdout.splitlines():
            if line.startswith("@"):
                programs.append([line[1:]])
            else:
                programs[-1].append(line)
        return programs

    def the_container(self, job):
        """The one container of the job's pods, after checking how they run."""
        pod = job["spec"]["template"]["spec"]
        self.assertIn(pod["restartPolicy"], ("Never", "OnFailure"))
        container = only(pod["containers"])
        self.assertEqual(container["image"], IMAGE)
        mount = only(container["volumeMounts"])
        volume = only(pod["volumes"])
        self.assertEqual(mount["name"], volume["name"])
        self.assertEqual(mount["mountPath"], "/frames")
        claim = self.capture[("PersistentVolumeClaim",
                              volume["persistentVolumeClaim"]["claimName"])]
        # Pods on several nodes write into it at once.
        self.assertEqual(claim["spec"]["accessModes"], ["ReadWriteMany"])
        return container

    def test_an_indexed_job_renders_each_shard_once(self):
        job = self.capture[("Job", "vurntalvek-capture")]
        self.assertEqual(job["apiVersion"], "batch/v1")
        wanted = job["spec"]
        self.assertEqual(wanted["completionMode"], "Indexed")
        self.assertEqual(wanted["completions"], SHARDS)
        self.assertIsInstance(wanted["parallelism"], int)
        self.assertTrue(1 <= wanted["parallelism"] <= wanted["completions"])
        container = self.the_container(job)
        for index in range(SHARDS):
            with self.subTest(index=index):
                programs = self.run_container(container, {"JOB_COMPLETION_INDEX": str(index)})
                self.assertEqual(programs, [
                    ["xvfb-run", "-a", "vurntalvek-capture", *shlex.split(self.options),
                     "--shard", f"{index + 1}/{SHARDS}", "/frames/capture"],
                    ["vurntalvek-capture", *shlex.split(self.options),
                     "--shard", f"{index + 1}/{SHARDS}", "/frames/capture"]])

    def test_the_join_makes_the_video_of_those_frames(self):
        job = self.join[("Job", "vurntalvek-join")]
        self.assertEqual(job["apiVersion"], "batch/v1")
        self.assertNotIn("completionMode", job["spec"])
        self.assertEqual(job["spec"].get("completions", 1), 1)
        container = self.the_container(job)
        self.assertEqual(self.run_container(container, {}), [
            ["vurntalvek-capture", *shlex.split(self.options), "--join", "/frames/capture",
             "/frames/capture.mp4"]])

    def test_the_options_are_the_capture_programs(self):
        # Its own parser: a bad option would end it with status 2 before it
        # looks for the display (none here) or the music (elsewhere here).
        for extra in (["--shard", f"{SHARDS}/{SHARDS}", "/frames/capture"],
                      ["--join", "/frames/capture", "/frames/capture.mp4"]):
            with self.subTest(extra=extra):
                result = subprocess.run([os.environ["VURNTALVEK_CAPTURE"],
                                         *shlex.split(self.options), *extra],
                                        capture_output=True, text=True, timeout=60,
                                        env=dict(os.environ, DISPLAY=""))
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertNotIn("--help", result.stderr)


if __name__ == "__main__":
    unittest.main()
