# Builds the JUCE modules once, position independent, into halvenor_juce.
# Linking the juce:: module targets into several targets would recompile the
# toolkit for each of them.
add_library(halvenor_juce STATIC)
set_target_properties(halvenor_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)

set(HALVENOR_JUCE_MODULES
  juce::juce_core
  juce::juce_events
  juce::juce_data_structures
  juce::juce_graphics
  juce::juce_gui_basics
  juce::juce_gui_extra
  juce::juce_audio_basics
  juce::juce_audio_processors)

target_link_libraries(halvenor_juce
  PRIVATE ${HALVENOR_JUCE_MODULES}
  PUBLIC juce::juce_recommended_config_flags
         # Debian's JUCE: without these the module links but fails to load.
         juce::pkgconfig_JUCE_IMG_LINUX_DEPS
         ${CMAKE_DL_LIBS} pthread)

# One place for the toolkit switches every unit sees.
set(HALVENOR_JUCE_DEFINITIONS
  JUCE_USE_CURL=0
  JUCE_WEB_BROWSER=0
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_STANDALONE_APPLICATION=0
  JUCE_PLUGINHOST_VST3=0
  JUCE_PLUGINHOST_LV2=0
  JUCE_PLUGINHOST_LADSPA=0
  JUCE_USE_XRANDR=0
  JUCE_USE_XINERAMA=0
  JUCE_MODAL_LOOPS_PERMITTED=0
  JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)
target_compile_definitions(halvenor_juce PUBLIC ${HALVENOR_JUCE_DEFINITIONS})

# Re-export what the module targets give their users (include paths,
# JUCE_MODULE_AVAILABLE_* definitions, system libraries) without their sources.
foreach(module IN LISTS HALVENOR_JUCE_MODULES)
  target_include_directories(halvenor_juce PUBLIC
    $<TARGET_PROPERTY:${module},INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(halvenor_juce PUBLIC
    $<TARGET_PROPERTY:${module},INTERFACE_COMPILE_DEFINITIONS>)
endforeach()
target_link_libraries(halvenor_juce PUBLIC
  freetype fontconfig X11 Xext rt)
find_package(PkgConfig REQUIRED)
pkg_check_modules(HALVENOR_FREETYPE REQUIRED IMPORTED_TARGET freetype2 fontconfig)
target_link_libraries(halvenor_juce PUBLIC PkgConfig::HALVENOR_FREETYPE)
