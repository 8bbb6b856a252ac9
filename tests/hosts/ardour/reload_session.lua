-- Loads the saved session: Ardour restores the plug-in from the chunk it
-- stored. Reports the parameter values the restored instance has and, when
-- a snapshot name is given, saves the session under it, so the chunk the
-- restored instance gives can be read back.
local function report (...)
  print (table.concat ({ "HV", ... }, "\t"))
  io.stdout:flush ()
end

AudioEngine:set_backend ("None (Dummy)", "", "")
AudioEngine:set_device_name ("Silence")
AudioEngine:set_sample_rate (@RATE@)
AudioEngine:set_buffer_size (@BLOCK@)

assert (load_session ("@SESSION_DIR@", "@SESSION_NAME@"), "the session did not load")

local track = Session:route_by_name ("Rev")
assert (not track:isnil (), "no track")
local processor = nil
for i = 0, 16 do
  local candidate = track:nth_plugin (i)
  if not candidate:isnil () and candidate:to_insert ():plugin (0):name () == "Halvenor" then
    processor = candidate
  end
end
assert (processor, "no plug-in on the track")
local plugin = processor:to_insert ():plugin (0)
report ("plugin", plugin:name (), plugin:maker (), plugin:unique_id (), plugin:parameter_count ())
for j = 0, plugin:parameter_count () - 1 do
  local value = ARDOUR.LuaAPI.get_processor_param (processor, j, true)
  report ("param", j, plugin:parameter_label (j), string.format ("%.9g", value))
end
if "@SAVE_AS@" ~= "" then
  Session:save_state ("@SAVE_AS@", false, false, false, false, false)
  report ("saved")
end
-- Nothing of the session may outlive it.
track, processor, plugin = nil, nil, nil
collectgarbage ()
close_session ()
report ("closed")
quit ()
