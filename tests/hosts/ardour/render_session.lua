-- Creates a session with one stereo track: test signal, optionally a MIDI
-- program change sender, then the plug-in. Reports what Ardour sees of the
-- plug-in and sets parameters. Then either saves and exports (the transport
-- rolls, the signal plays), or only rolls the transport (the signal plays
-- and the program change is sent), sets more parameters, reports them all
-- and saves. Lines starting with "HV<tab>" are read by the test scripts.
local function report (...)
  print (table.concat ({ "HV", ... }, "\t"))
  io.stdout:flush ()
end

local function report_parameters (kind, processor, plugin)
  for j = 0, plugin:parameter_count () - 1 do
    local value = ARDOUR.LuaAPI.get_processor_param (processor, j, true)
    report (kind, j, plugin:parameter_label (j), string.format ("%.9g", value))
  end
end

local function apply (settings, processor)
  for _, setting in ipairs (settings) do
    ARDOUR.LuaAPI.set_processor_param (processor, setting[1], setting[2])
    report ("set", setting[1], string.format ("%.9g", ARDOUR.LuaAPI.get_processor_param (processor, setting[1], true)))
  end
end

AudioEngine:set_backend ("None (Dummy)", "", "")
AudioEngine:set_device_name ("Silence")
AudioEngine:set_sample_rate (@RATE@)
AudioEngine:set_buffer_size (@BLOCK@)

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
local index = 0
local function insert (processor, what)
  assert (not processor:isnil (), "no " .. what)
  assert (track:add_processor_by_index (processor, index, nil, true) == 0, "could not insert " .. what)
  index = index + 1
end
insert (ARDOUR.LuaAPI.new_luaproc (Session, "Halvenor Test Signal"), "test signal")
if @PROGRAM_CHANGE@ then
  insert (ARDOUR.LuaAPI.new_luaproc (Session, "Halvenor Program Change"), "program change sender")
end

local processor = ARDOUR.LuaAPI.new_plugin (Session, entry.unique_id, ARDOUR.PluginType.LXVST, "")
insert (processor, "plug-in")

local plugin = processor:to_insert ():plugin (0)
report ("plugin", plugin:name (), plugin:maker (), plugin:unique_id (), plugin:parameter_count ())
report_parameters ("param", processor, plugin)

apply (@SETTINGS@, processor)
-- The latency Ardour took from the plug-in, and the track's with it. Ardour
-- recomputes a track's latency on its own threads after a plug-in reports
-- one, so give that up to two seconds to arrive before reading it.
for _ = 1, 100 do
  if track:signal_latency () == processor:signal_latency () then break end
  ARDOUR.LuaAPI.usleep (20000)
end
report ("latency", processor:signal_latency (), track:signal_latency ())

if @EXPORT@ then
  -- Ardour 7.3's export thread may corrupt the heap (also with no plug-in
  -- loaded), and the process can die any time after: save first.
  Session:save_state ("", false, false, false, false, false)
  report ("saved")
  local export = Session:simple_export ()
  export:set_name ("render")
  export:set_folder ("@OUT_DIR@")
  export:set_range (0, @SAMPLES@)
  assert (export:set_preset ("@EXPORT_PRESET@"), "no export preset @EXPORT_PRESET@")
  report ("export", tostring (export:run_export ()))
  export = nil
else
  -- No export where only the rolling matters (see above): roll in real
  -- time. The bound only keeps a stuck transport from hanging the test.
  Session:request_locate (0, false, ARDOUR.LocateTransportDisposition.MustStop, ARDOUR.TransportRequestSource.TRS_UI)
  Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
  local give_up = os.time () + 300
  while Session:transport_sample () < @SAMPLES@ and os.time () < give_up do
    ARDOUR.LuaAPI.usleep (10000)
  end
  Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
  while Session:transport_rolling () and os.time () < give_up do
    ARDOUR.LuaAPI.usleep (10000)
  end
  report ("rolled", Session:transport_sample (), tostring (Session:transport_rolling ()))

  apply (@LATER_SETTINGS@, processor)
  report_parameters ("saving", processor, plugin)
  Session:save_state ("", false, false, false, false, false)
  report ("saved")
end

-- Nothing of the session may outlive it.
entry, track, processor, plugin = nil, nil, nil, nil
collectgarbage ()
close_session ()
report ("closed")
quit ()
