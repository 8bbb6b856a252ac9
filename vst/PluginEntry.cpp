extern "C" __attribute__ ((visibility ("default"))) void* VSTPluginMain (void*) { return nullptr; }
