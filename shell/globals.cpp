// The long-lived objects of the game, in the one order they must be built:
// C++ builds the globals of one file top to bottom and destroys them in
// reverse, so keeping them all here fixes the order.
#include "shell/globals.h"

#include "input/input_bindings.h"
#include "input/key_state.h"
#include "level/level_scene.h"
#include "menus/title_menu_scene.h"

sf::RenderWindow window;
AppState appState;
sf::Music music;
std::string currentMusicPath;
ImageCache imageCache;
InputBindings inputBindings;
KeyState keyState;
SceneStack sceneStack;
SoundCache soundCache;
LevelScene levelScene;
NewMenuScene newMenuScene;

ProgressTable progressTable;
float frameTime = 0.0f;
