# The windowed engine: SDL2 window and input, GL ES 3 renderer, SDL2_mixer audio, Dear ImGui.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)  # stb_truetype (UI font), stb_image_write (screenshots)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)  # Dear ImGui with its SDL2 backend (GUI pass, overlay)

mb_sources(MB_WINDOW_SOURCES engine/window engine/render engine/ui engine/input engine/audio)
list(FILTER MB_WINDOW_SOURCES EXCLUDE REGEX ".*/engine/input/(InputMapFile|PlayerControlsFile)\\.cpp$")  # in mb_engine
list(FILTER MB_WINDOW_SOURCES EXCLUDE REGEX ".*/engine/ui/(UiLayout|UiFocus|UiNavigation)\\.cpp$")  # in mb_engine
add_library(mb_window STATIC ${MB_WINDOW_SOURCES} ${CMAKE_SOURCE_DIR}/src/app/empty.cpp)
target_include_directories(mb_window PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(mb_window PRIVATE ${MB_WARNINGS})
target_link_libraries(mb_window PUBLIC mb_engine PkgConfig::IMGUI PkgConfig::SDL2 PkgConfig::SDL2_MIXER PkgConfig::GLES PkgConfig::EGL PkgConfig::STB)
