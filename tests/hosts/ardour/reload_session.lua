-- Loads the saved session: Ardour restores the plug-in from the chunk it
-- stored. Reports the parameter values the restored instance has.
local function report (...)
  print (table.concat ({ "HV", ... }, "\t"))
  io.stdout:flush ()
end

AudioEngine:set_backend ("None (Dummy)", "", "")
AudioEngine:set_device_name ("Silence")
AudioEngine:set_sample_rate (@RATE@)
AudioEngine:set_buffer_size (256)

assert (load_session ("@SESSION_DIR@", "@SESSION_NAME@"), "the session did not load")

local track = Session:route_by_name ("Rev")
assert (not track:isnil (), "no track")
local processor = track:nth_plugin (1)
assert (not processor:isnil (), "no plug-in on the track")
local plugin = processor:to_insert ():plugin (0)
report ("plugin", plugin:name (), plugin:maker (), plugin:unique_id (), plugin:parameter_count ())
for j = 0, plugin:parameter_count () - 1 do
  local value = ARDOUR.LuaAPI.get_processor_param (processor, j, true)
  report ("param", j, plugin:parameter_label (j), string.format ("%.9g", value))
end
close_session ()
report ("closed")
quit ()
