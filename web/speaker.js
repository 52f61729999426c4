// The PC speaker on the browser's audio thread: the game's own square wave
// (wave.wasm, built from the same source as the desktop's) fed with the
// stretches of sound the page posts, in sample frames of the audio clock.
'use strict';
class Vt3Speaker extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const {wave, amplitude} = options.processorOptions;
    const instance = new WebAssembly.Instance(new WebAssembly.Module(wave), {
      wasi_snapshot_preview1: {proc_exit() { throw new Error('vt3 speaker: exit'); }},
    });
    this.wave = instance.exports;
    this.wave._initialize();
    this.wave.wave_open(sampleRate, amplitude);
    this.first = -1;  // the audio clock's frame of the wave's sample 0
    this.waiting = [];
    this.port.onmessage = (e) => {
      if (this.first < 0) this.waiting.push(e.data);
      else this.add(e.data);
    };
  }
  add([begin, end, hz]) { this.wave.wave_add(begin - this.first, end - this.first, hz); }
  process(inputs, outputs) {
    const out = outputs[0][0];
    if (this.first < 0) {
      this.first = currentFrame;
      for (const span of this.waiting) this.add(span);
      this.waiting = [];
    }
    const at = this.wave.wave_generate(out.length);
    const samples = new Int16Array(this.wave.memory.buffer, at, out.length);
    for (let i = 0; i < out.length; ++i) out[i] = samples[i] / 32768;
    return true;
  }
}
registerProcessor('vt3-speaker', Vt3Speaker);
