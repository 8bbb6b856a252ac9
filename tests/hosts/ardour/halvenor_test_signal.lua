ardour {
  ["type"] = "dsp",
  name = "Halvenor Test Signal",
  category = "Utility",
  license = "MIT",
  author = "Halvenor tests",
  description = "A full-scale impulse every half second in every channel, locked to the rolling transport, whatever the input; silence while stopped",
}

function dsp_ioconfig ()
  return { { audio_in = 2, audio_out = 2 } }
end

function dsp_run (ins, outs, n_samples)
  -- While stopped the position stands still: an impulse in every cycle
  -- would fill the reverb before the export starts.
  local rolling = Session:transport_rolling ()
  local position = Session:transport_sample ()
  local period = math.floor (Session:nominal_sample_rate () / 2)
  for c = 1, #outs do
    local samples = outs[c]:array ()
    for i = 1, n_samples do
      if rolling and (position + i - 1) % period == 0 then
        samples[i] = 1.0
      else
        samples[i] = 0.0
      end
    end
  end
end
