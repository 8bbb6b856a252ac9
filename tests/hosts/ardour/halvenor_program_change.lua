ardour {
  ["type"] = "dsp",
  name = "Halvenor Program Change",
  category = "Utility",
  license = "MIT",
  author = "Halvenor tests",
  description = "Passes audio through and sends MIDI program change @PROGRAM@ at transport sample @AT_SAMPLE@",
}

function dsp_ioconfig ()
  return { { audio_in = 2, audio_out = 2, midi_out = 1 } }
end

function dsp_run (ins, outs, n_samples)
  for c = 1, #outs do
    if ins[c] ~= outs[c] then
      ARDOUR.DSP.copy_vector (outs[c], ins[c], n_samples)
    end
  end
  local position = Session:transport_sample ()
  if Session:transport_rolling () and position <= @AT_SAMPLE@ and @AT_SAMPLE@ < position + n_samples then
    -- Event times count from 1.
    midiout[1] = { time = @AT_SAMPLE@ - position + 1, data = { 0xC0, @PROGRAM@ } }
  end
end
