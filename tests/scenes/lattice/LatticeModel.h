#pragma once

// A CPU model of the jewel-lattice fragment stage in single precision, kept
// apart from the shader so that the two can be compared pixel by pixel.
namespace lattice {

struct Vec3 {
    float x, y, z;
};

// A scene distance and a material id (1 jewel, 10 sheet, -1 miss).
struct Sample {
    float d;
    float id;
};

struct March {
    float t;
    float id;
    bool converged;  // stopped by the tolerance rather than the far limit
};

struct Ray {
    Vec3 ro;
    Vec3 rd;
};

Sample map(Vec3 pos, float T);
March castRay(Vec3 ro, Vec3 rd, float T);
Vec3 calcNormal(Vec3 pos, float T);
float calcAO(Vec3 pos, Vec3 nor, float T);

Vec3 cameraPosition(float T);
// The ray through the image-plane point (px, py); py spans -1 to 1.
Ray cameraRay(float T, float px, float py);

// The colour of a ray after shading, fog and clamping, before post-processing.
Vec3 sceneColour(const Ray& ray, const March& march, float T);

// Per-channel factors of the scanlines and the vignette at uv.
Vec3 scanlineFactor(float uvY, float T);
float vignetteFactor(float uvX, float uvY);

// The final colour of pixel (x, y) of a width x height viewport; dx and dy
// nudge the image-plane point, to find pixels that rounding could flip.
struct Pixel {
    Vec3 colour;
    March march;
};
Pixel pixel(float T, int x, int y, int width, int height, float dx = 0.0f, float dy = 0.0f);

}  // namespace lattice
