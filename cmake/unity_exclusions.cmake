# Sources of the game's libraries compiled on their own when POPVALE_UNITY batches the rest: each defines a
# private helper or constant under a name another file of its library also uses, or includes headers whose macros
# (X11's) break the files batched after it.
set(POPVALE_UNITY_SOLO
    src/app/art/character_art.cpp
    src/app/art/creature_art.cpp
    src/app/art/effect_art.cpp
    src/app/art/ui_art.cpp
    src/app/scenes/gallery_scene.cpp
    src/board/pools/fx_pool.cpp
    src/platform/files/text_file.cpp
    src/platform/sdl/screen_facts.cpp
    src/platform/sdl/sdl_audio.cpp
    src/platform/sdl/sdl_events.cpp
    src/platform/sdl/sdl_window.cpp
    src/rules/game_logic_islands.cpp
    src/shooting/player_bubbles_shoot.cpp)
list(TRANSFORM POPVALE_UNITY_SOLO PREPEND ${CMAKE_SOURCE_DIR}/)
set_source_files_properties(${POPVALE_UNITY_SOLO} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
