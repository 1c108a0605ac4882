# What each part of the program is made of, for the desktop build (CMakeLists.txt) and the
# web build (web/CMakeLists.txt). MIVOLUNE_ROOT is the repository's folder.
file(GLOB ENGINE_CORE_SOURCES CONFIGURE_DEPENDS ${MIVOLUNE_ROOT}/engine/src/*.cpp)
file(GLOB ENGINE_GLES2_SOURCES CONFIGURE_DEPENDS ${MIVOLUNE_ROOT}/engine/src/gles2/*.cpp)
file(GLOB ENGINE_SDL_SOURCES CONFIGURE_DEPENDS ${MIVOLUNE_ROOT}/engine/src/sdl/*.cpp)
file(GLOB GAME_SOURCES CONFIGURE_DEPENDS ${MIVOLUNE_ROOT}/Classes/*.cpp)
file(GLOB JNI_BRIDGE_SOURCES CONFIGURE_DEPENDS ${MIVOLUNE_ROOT}/jni/bridge/*.cpp)
file(GLOB JNI_ENTRY_SOURCES CONFIGURE_DEPENDS ${MIVOLUNE_ROOT}/jni/entry/*.cpp)
# The entry points every platform shares, free of JNI: the surface entry and the Java
# side's callbacks (the host's script sends them too).
set(ENTRY_SOURCES ${MIVOLUNE_ROOT}/jni/entry/surface_entry.cpp ${MIVOLUNE_ROOT}/jni/entry/callbacks.cpp)
# The host's script runner, state dump and layouts, which the web page's test mode and the
# playthrough benchmarks reuse.
set(HOST_SCRIPT_SOURCES ${MIVOLUNE_ROOT}/host/script.cpp ${MIVOLUNE_ROOT}/host/script_parse.cpp
    ${MIVOLUNE_ROOT}/host/dump.cpp ${MIVOLUNE_ROOT}/host/layout.cpp)
