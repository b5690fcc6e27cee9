// Injected into the page by the benchmark before its own code: every draw
// and copy the page makes in WebGL 2 timed by the GPU (timer queries,
// EXT_disjoint_timer_query_webgl2), summed by what it draws, and the time
// the page's own animation-frame work takes on the main thread.
export function timeThePasses() {
  const gl = WebGL2RenderingContext.prototype;
  const roles = new Map();
  let program = null;
  let toCanvas = true;
  let timer = null;
  const pending = [];
  const sums = {};
  let pageMs = 0;
  let frames = 0;
  // What a program draws, by the uniforms of its fragment stage.
  const roleOf = (context, used) => {
    const text = (context.getAttachedShaders(used) || []).map((s) => context.getShaderSource(s))
      .join('\n');
    if (/iWidenedScene/.test(text)) return 'bring-up (columns, finishing)';
    if (/iReducedScene/.test(text)) return 'bring-up (rows)';
    if (/iWindowScale/.test(text)) return 'scene, reduced';
    if (/glassfade|calcAO/.test(text)) return 'scene, exact';
    return 'other';
  };
  const { useProgram, drawArrays, blitFramebuffer, bindFramebuffer } = gl;
  const collect = (context) => {
    while (pending.length > 0 &&
      context.getQueryParameter(pending[0].query, context.QUERY_RESULT_AVAILABLE)) {
      const { query, role } = pending.shift();
      const ns = context.getQueryParameter(query, context.QUERY_RESULT);
      context.deleteQuery(query);
      const sum = (sums[role] ??= { ms: 0, count: 0 });
      sum.ms += ns / 1e6;
      sum.count += 1;
    }
  };
  const timed = (context, role, draw) => {
    timer ??= context.getExtension('EXT_disjoint_timer_query_webgl2');
    if (!timer) {
      return draw();
    }
    const query = context.createQuery();
    context.beginQuery(timer.TIME_ELAPSED_EXT, query);
    const result = draw();
    context.endQuery(timer.TIME_ELAPSED_EXT);
    pending.push({ query, role });
    collect(context);
    return result;
  };
  gl.useProgram = function (used) {
    program = used;
    if (used && !roles.has(used)) {
      roles.set(used, roleOf(this, used));
    }
    return useProgram.apply(this, arguments);
  };
  gl.bindFramebuffer = function (target, framebuffer) {
    if (target !== this.READ_FRAMEBUFFER) {
      toCanvas = framebuffer === null;
    }
    return bindFramebuffer.apply(this, arguments);
  };
  gl.drawArrays = function () {
    const role = (program && roles.get(program)) || 'other';
    const where = toCanvas ? ' into the canvas' : '';
    return timed(this, role + where, () => drawArrays.apply(this, arguments));
  };
  gl.blitFramebuffer = function () {
    return timed(this, 'still copied', () => blitFramebuffer.apply(this, arguments));
  };
  // Every width the canvas's buffer is given.
  const widths = [];
  const stamps = [];
  const width = Object.getOwnPropertyDescriptor(HTMLCanvasElement.prototype, 'width');
  Object.defineProperty(HTMLCanvasElement.prototype, 'width', {
    configurable: true,
    get() {
      return width.get.call(this);
    },
    set(value) {
      widths.push(`${value}@${Math.round(performance.now())}`);
      width.set.call(this, value);
    },
  });
  const frame = window.requestAnimationFrame;
  window.requestAnimationFrame = function (callback) {
    return frame.call(window, (stamp) => {
      stamps.push(Math.round(stamp));
      const begun = performance.now();
      const result = callback(stamp);
      pageMs += performance.now() - begun;
      frames += 1;
      return result;
    });
  };
  window.vurnPasses = {
    // From now on, counting anew.
    reset() {
      for (const role of Object.keys(sums)) delete sums[role];
      pageMs = 0;
      frames = 0;
      widths.length = 0;
      stamps.length = 0;
    },
    read: () => ({ sums: JSON.parse(JSON.stringify(sums)), pageMs, frames, timer: !!timer, widths, stamps }),
  };
}
