# SDL2, SDL2_image, SDL2_mixer, pugixml, libpng and zlib as static libraries, compiled from Debian's
# sources (scripts/web-deps.sh fetches them into MIVOLUNE_WEB_DEPS) by file lists: SDL's
# own configure step would spend minutes on emcc checks that SDL_config_emscripten.h
# already answers. No emscripten port is used (Debian's emscripten ships none).
set(SDL2_DIR ${MIVOLUNE_WEB_DEPS}/libsdl2)
set(SDL2_IMAGE_DIR ${MIVOLUNE_WEB_DEPS}/libsdl2-image)
set(SDL2_MIXER_DIR ${MIVOLUNE_WEB_DEPS}/libsdl2-mixer)
set(PUGIXML_DIR ${MIVOLUNE_WEB_DEPS}/pugixml)
set(LIBPNG_DIR ${MIVOLUNE_WEB_DEPS}/libpng1.6)
set(ZLIB_DIR ${MIVOLUNE_WEB_DEPS}/zlib)
foreach(d SDL2_DIR SDL2_IMAGE_DIR SDL2_MIXER_DIR PUGIXML_DIR LIBPNG_DIR ZLIB_DIR)
  if(NOT EXISTS ${${d}})
    message(FATAL_ERROR "${${d}} is missing: run scripts/web-deps.sh and pass the folder it prints "
                        "as -DMIVOLUNE_WEB_DEPS=...")
  endif()
endforeach()

# SDL's portable core with the parts the browser build of SDL is made of: its video,
# audio, joystick, power, locale and file-system back ends for emscripten, threads and
# haptics left out (SDL_config_emscripten.h: no threads, no haptics).
set(sdl_globs
  src/*.c src/atomic/*.c src/audio/*.c src/cpuinfo/*.c src/dynapi/*.c src/events/*.c src/file/*.c
  src/haptic/*.c src/joystick/*.c src/libm/*.c src/locale/*.c src/misc/*.c src/power/*.c
  src/render/*.c src/render/opengles2/*.c src/render/software/*.c src/sensor/*.c src/stdlib/*.c
  src/thread/*.c src/timer/*.c src/video/*.c src/video/yuv2rgb/*.c
  src/audio/emscripten/*.c src/audio/dummy/*.c src/audio/disk/*.c
  src/filesystem/emscripten/*.c src/haptic/dummy/*.c src/joystick/emscripten/*.c
  src/locale/emscripten/*.c src/misc/emscripten/*.c src/power/emscripten/*.c
  src/sensor/dummy/*.c src/thread/generic/*.c src/timer/unix/*.c src/loadso/dlopen/*.c
  src/video/emscripten/*.c)
set(sdl_sources)
foreach(g ${sdl_globs})
  file(GLOB found ${SDL2_DIR}/${g})
  list(APPEND sdl_sources ${found})
endforeach()
add_library(SDL2_static STATIC ${sdl_sources})
target_include_directories(SDL2_static PUBLIC ${SDL2_DIR}/include PRIVATE ${SDL2_DIR}/src)
# include/SDL_config.h picks SDL_config_emscripten.h for this compiler.
target_compile_options(SDL2_static PRIVATE -w)

# SDL_image: PNG and JPEG through stb_image, PNG writing through miniz; every other format
# compiles to "not supported".
file(GLOB image_sources ${SDL2_IMAGE_DIR}/IMG*.c)
list(FILTER image_sources EXCLUDE REGEX "IMG_WIC\\.c$")
add_library(SDL2_image_static STATIC ${image_sources})
target_include_directories(SDL2_image_static PUBLIC ${SDL2_IMAGE_DIR})
target_compile_definitions(SDL2_image_static PRIVATE USE_STBIMAGE LOAD_PNG LOAD_JPG SDL_IMAGE_SAVE_PNG=1
                           SDL_IMAGE_SAVE_JPG=0)
target_link_libraries(SDL2_image_static PUBLIC SDL2_static)
target_compile_options(SDL2_image_static PRIVATE -w)

# SDL_mixer: WAV and MP3 (dr_mp3); every other codec compiled out.
file(GLOB mixer_sources ${SDL2_MIXER_DIR}/src/*.c ${SDL2_MIXER_DIR}/src/codecs/*.c)
add_library(SDL2_mixer_static STATIC ${mixer_sources})
target_include_directories(SDL2_mixer_static PUBLIC ${SDL2_MIXER_DIR}/include
                           PRIVATE ${SDL2_MIXER_DIR}/src ${SDL2_MIXER_DIR}/src/codecs)
target_compile_definitions(SDL2_mixer_static PRIVATE MUSIC_WAV MUSIC_MP3_DRMP3)
target_link_libraries(SDL2_mixer_static PUBLIC SDL2_static)
target_compile_options(SDL2_mixer_static PRIVATE -w)

# zlib and libpng for the engine's own PNG reading (the progressive reader that spreads a
# large image over several frames); SDL_image keeps stb_image for everything else.
# libpng's configuration is the one its source ships for builds without configure.
file(GLOB zlib_sources ${ZLIB_DIR}/*.c)
add_library(zlib_static STATIC ${zlib_sources})
target_include_directories(zlib_static PUBLIC ${ZLIB_DIR})
target_compile_options(zlib_static PRIVATE -w)

set(png_generated ${CMAKE_BINARY_DIR}/libpng)
configure_file(${LIBPNG_DIR}/scripts/pnglibconf.h.prebuilt ${png_generated}/pnglibconf.h COPYONLY)
set(png_sources)
foreach(f png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio
          pngwrite pngwtran pngwutil)
  list(APPEND png_sources ${LIBPNG_DIR}/${f}.c)
endforeach()
add_library(png_static STATIC ${png_sources})
target_include_directories(png_static PUBLIC ${LIBPNG_DIR} ${png_generated})
target_link_libraries(png_static PUBLIC zlib_static)
target_compile_options(png_static PRIVATE -w)

add_library(pugixml_static STATIC ${PUGIXML_DIR}/src/pugixml.cpp)
target_include_directories(pugixml_static PUBLIC ${PUGIXML_DIR}/src)
