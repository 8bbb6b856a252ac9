-- Creates a session with one stereo track: test signal, then the plug-in.
-- Reports what Ardour sees of the plug-in, sets one parameter, exports,
-- saves. Lines starting with "HV<tab>" are read by the test script.
local function report (...)
  print (table.concat ({ "HV", ... }, "\t"))
  io.stdout:flush ()
end

AudioEngine:set_backend ("None (Dummy)", "", "")
AudioEngine:set_device_name ("Silence")
AudioEngine:set_sample_rate (@RATE@)
AudioEngine:set_buffer_size (256)

assert (create_session ("@SESSION_DIR@", "@SESSION_NAME@", @RATE@), "no session")

-- Only after a session exists: listing plug-ins before crashes Ardour 7.3.
local entry = nil
for info in ARDOUR.LuaAPI.list_plugins ():iter () do
  if info.type == ARDOUR.PluginType.LXVST and info.path == "@PLUGIN@" then
    entry = info
  end
end
assert (entry, "the scanner did not list the plug-in")
report ("entry", entry.name, entry.creator, entry.unique_id)

local track = Session:new_audio_track (2, 2, nil, 1, "Rev", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front ()
local signal = ARDOUR.LuaAPI.new_luaproc (Session, "Halvenor Test Signal")
assert (not signal:isnil (), "no test signal")
track:add_processor_by_index (signal, 0, nil, true)

local processor = ARDOUR.LuaAPI.new_plugin (Session, entry.unique_id, ARDOUR.PluginType.LXVST, "")
assert (not processor:isnil (), "the plug-in did not instantiate")
track:add_processor_by_index (processor, 1, nil, true)

local plugin = processor:to_insert ():plugin (0)
report ("plugin", plugin:name (), plugin:maker (), plugin:unique_id (), plugin:parameter_count ())
for j = 0, plugin:parameter_count () - 1 do
  local value = ARDOUR.LuaAPI.get_processor_param (processor, j, true)
  report ("param", j, plugin:parameter_label (j), string.format ("%.9g", value))
end

ARDOUR.LuaAPI.set_processor_param (processor, @SLOT@, @VALUE@)
report ("set", @SLOT@, string.format ("%.9g", ARDOUR.LuaAPI.get_processor_param (processor, @SLOT@, true)))

local export = Session:simple_export ()
export:set_name ("render")
export:set_folder ("@OUT_DIR@")
export:set_range (0, @SAMPLES@)
assert (export:set_preset ("75969a1c-3133-4694-864b-a1fa50e43348"), "no WAV export preset")
report ("export", tostring (export:run_export ()))

Session:save_state ("", false, false, false, false, false)
report ("saved")
close_session ()
report ("closed")
quit ()
