#include "menus/title_menu_scene.h"

#include <SFML/Audio/Listener.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Window/Joystick.hpp>

#include "input/input_bindings.h"
#include "input/joystick_button.h"
#include "level/level_scene.h"
#include "menus/title_pictures.h"
#include "shell/app.h"
#include "shell/data_files.h"
#include "shell/game_clock.h"
#include "shell/globals.h"

namespace {

constexpr const char* kTitleMusic = "menu/titles.ogg";

// "menu/levels.png" is a vertical strip of chapter pages, chapter 1 on top.
constexpr int kPageWidth = 1000;  // pixels
constexpr int kPageHeight = 490;  // pixels
constexpr int kLastChapter = 5;
constexpr int kLastRow = 4;        // level 5 of a page
constexpr float kRowStep = 70.0f;  // pixels between two level rows
// Wrapping from the last row of a page to the first of the next (or back)
// moves the cursor over the four row steps between them.
constexpr float kPageWrap = 280.0f;

// Stick positions run from -100 to 100; a move counts beyond this.
constexpr float kStickThreshold = 80.0f;
// Seconds the stick has to rest between two cursor moves.
constexpr float kStickDelay = 0.2f;
// Seconds the panel waits before quitting, so the confirm sound can start.
constexpr double kQuitPause = 0.2;

constexpr unsigned kOkButton = 0;    // joystick button that acts as "OK"
constexpr unsigned kBackButton = 1;  // joystick button that acts as "Back"

sf::Vector2f WindowCenter() {
    const sf::Vector2u size = window.getSize();
    return sf::Vector2f(static_cast<float>(size.x / 2u), static_cast<float>(size.y / 2u));
}

// The origin at the middle of the sprite's whole texture.
void CenterOrigin(sf::Sprite& sprite) {
    const sf::Vector2u size = sprite.getTexture()->getSize();
    sprite.setOrigin(static_cast<float>(size.x) / 2.0f, static_cast<float>(size.y) / 2.0f);
}

// A stick move on the axis beyond the threshold (the sign gives the side),
// counted only once the stick-repeat delay has passed.
bool StickMoved(const sf::Event& event, sf::Joystick::Axis axis, float side, float stickTimer) {
    return event.type == sf::Event::JoystickMoved && event.joystickMove.axis == axis &&
           event.joystickMove.position * side > kStickThreshold && stickTimer > kStickDelay;
}

void OpenTitleMusic() {
    music.openFromFile(kTitleMusic);
    currentMusicPath = kTitleMusic;
    music.setRelativeToListener(true);
    music.setLoop(true);
}

}  // namespace

void NewMenuScene::Enter(std::string /*levelPath*/, std::string bindings) {
    bindingsFile = bindings;
    Exit();
    progressTable.currentChapter = 0;
    progressTable.currentLevel = 0;
    center = WindowCenter();
    LoadImages();
    row = 0;
    chapter = 1;
    camera.Reset();
    SetUpAudio();
    Activate();
}

void NewMenuScene::Exit() {
    music.stop();
}

void NewMenuScene::Activate() {
    showEndPicture = progressTable.currentChapter == 5 && progressTable.currentLevel == 5 &&
                     progressTable.gameFinished;
    inputBindings.Load(bindingsFile);
    const sf::Vector2u size = window.getSize();
    camera.Resize(static_cast<float>(size.x), static_cast<float>(size.y));
    SetUpAudio();
    if (music.getStatus() != sf::SoundSource::Playing) {
        music.play();
    }
    chapter = progressTable.currentChapter != 0 ? progressTable.currentChapter : 1;
    row = progressTable.currentLevel > 0 ? progressTable.currentLevel - 1
                                         : progressTable.currentLevel;
    cursorSprite.setPosition(center.x - 100.0f,
                             center.y + 50.0f + kRowStep * static_cast<float>(row));
}

void NewMenuScene::SetUpAudio() {
    sf::Listener::setPosition(0.0f, 0.0f, 0.0f);
    sf::Listener::setDirection(0.0f, 0.0f, 5.0f);
    sf::Listener::setUpVector(0.0f, 1.0f, 0.0f);
    if (!showEndPicture && currentMusicPath != kTitleMusic) {
        OpenTitleMusic();
    }
    struct MenuSound {
        sf::Sound* sound;
        const char* path;
    };
    for (const MenuSound& entry :
         {MenuSound{&upSound, "menu/menu-up.wav"}, MenuSound{&downSound, "menu/menu-down.wav"},
          MenuSound{&noSound, "menu/menu-no.wav"}, MenuSound{&okSound, "menu/menu-ok.wav"}}) {
        entry.sound->setBuffer(*GetSoundBuffer(entry.path));
        entry.sound->setPosition(0.0f, 0.0f, 0.0f);
        entry.sound->setRelativeToListener(true);
    }
}

void NewMenuScene::PrefetchPictures() {
    imageCache.AllowHalving(HalvableTitlePictures());
    imageCache.Prefetch(TitlePictures());
}

void NewMenuScene::LoadImages() {
    PrefetchPictures();
    backgroundSprite.setTexture(*GetImage(kFramePicture), true);
    CenterOrigin(backgroundSprite);
    backgroundSprite.setPosition(center);
    backgroundSprite.setScale(2.0f, 2.0f);

    panelSprite.setTexture(*GetImage(kPanelPicture), true);
    CenterOrigin(panelSprite);
    panelSprite.setPosition(center);
    panelSprite.setScale(1.8f, 1.8f);

    cursorSprite.setTexture(*GetImage(kCursorPicture), true);
    CenterOrigin(cursorSprite);
    cursorSprite.setPosition(center.x - 100.0f, center.y + 50.0f);
    cursorSprite.setScale(1.0f, 1.0f);

    // The end picture's origin is halved in whole pixels.
    endPictureSprite.setTexture(*GetImage(kEndPicture), true);
    const sf::Vector2u endSize = endPictureSprite.getTexture()->getSize();
    endPictureSprite.setOrigin(static_cast<float>(endSize.x / 2u),
                               static_cast<float>(endSize.y / 2u));
    endPictureSprite.setPosition(center);
    endPictureSprite.setScale(2.5f, 2.5f);

    logoSprite.setTexture(*GetImage(kLogoPicture), true);
    CenterOrigin(logoSprite);
    logoSprite.setPosition(center);
    logoSprite.setScale(1.0f, 1.0f);

    // The origin stays at the middle of the whole strip while Update shows one
    // page of it, which puts the page's top-left corner at center + (80, -155).
    levelsSprite.setTexture(*GetImage(kLevelsPicture), true);
    CenterOrigin(levelsSprite);
    levelsSprite.setPosition(center.x + 580.0f, center.y + 1070.0f);
    levelsSprite.setScale(1.0f, 1.0f);
}

void NewMenuScene::HandleHeldInput() {}

void NewMenuScene::Update() {
    camera.Follow();
    if (chapter > 0) {
        levelsSprite.setTextureRect(
            sf::IntRect(0, (chapter - 1) * kPageHeight, kPageWidth, kPageHeight));
    }
}

void NewMenuScene::Draw() {
    // Drawn as the cells that show: the frame is clear in its middle and the
    // logo round its letters; the end picture's opaque cells need no blending.
    if (showEndPicture) {
        painter.Begin(sf::Color(0, 0, 0, 255));
        painter.AddCells(camera.worldView, {&endPictureSprite});
    } else {
        painter.Begin(sf::Color(130, 187, 208, 255));
        // The frame goes over everything else.
        if (chapter >= 1 && chapter <= kLastChapter) {
            painter.AddCells(camera.worldView,
                             {&logoSprite, &cursorSprite, &levelsSprite, &backgroundSprite});
        } else if (chapter == 0) {
            painter.AddCells(camera.worldView, {&panelSprite, &backgroundSprite});
        } else {
            painter.AddCells(camera.worldView, {&backgroundSprite});
        }
    }
    painter.Paint(window);
}

void NewMenuScene::HandleEvent(sf::Event event) {
    if (showEndPicture) {
        if (event.type == sf::Event::KeyPressed) {
            LeaveEndPicture();
        }
        return;
    }

    if (event.type == sf::Event::Resized) {
        center = WindowCenter();
    }
    stickTimer += frameTime;

    // Each control is tested on the same event after the previous one acted,
    // so one key bound to several actions carries out all of them in order.
    if (inputBindings.IsActionPressed("Back", event) || IsJoystickButton(event, kBackButton)) {
        noSound.play();
        chapter = chapter == 0 ? 1 : 0;
    }
    if (inputBindings.IsActionPressed("Left", event) ||
        StickMoved(event, sf::Joystick::X, -1.0f, stickTimer)) {
        TurnPage(-1);
    }
    if (inputBindings.IsActionPressed("Right", event) ||
        StickMoved(event, sf::Joystick::X, 1.0f, stickTimer)) {
        TurnPage(1);
    }
    if (inputBindings.IsActionPressed("OK", event) || IsJoystickButton(event, kOkButton)) {
        Confirm();
    }
    if (inputBindings.IsActionPressed("Down", event) ||
        StickMoved(event, sf::Joystick::Y, 1.0f, stickTimer)) {
        MoveCursorDown();
    }
    if (inputBindings.IsActionPressed("Up", event) ||
        StickMoved(event, sf::Joystick::Y, -1.0f, stickTimer)) {
        MoveCursorUp();
    }
}

void NewMenuScene::LeaveEndPicture() {
    showEndPicture = false;
    music.stop();
    progressTable.gameFinished = false;
    if (currentMusicPath != kTitleMusic) {
        OpenTitleMusic();
    }
    music.play();
}

void NewMenuScene::TurnPage(int step) {
    if (chapter <= 0) {
        return;
    }
    stickTimer = 0.0f;
    if (step < 0 && chapter > 1) {
        downSound.play();
        chapter -= 1;
    } else if (step > 0 && chapter < kLastChapter) {
        upSound.play();
        chapter += 1;
    }
}

void NewMenuScene::Confirm() {
    okSound.play();
    music.stop();
    if (chapter == 0) {
        gametime::Sleep(kQuitPause);
        Quit();
        return;
    }
    progressTable.currentChapter = chapter;
    progressTable.currentLevel = row + 1;
    sceneStack.Push(levelScene, LevelPath(chapter, row + 1), kLevelBindingsFile);
}

// Past a page's last level the cursor wraps to the next page's first.
void NewMenuScene::MoveCursorDown() {
    if (chapter < 1 || chapter > kLastChapter) {
        return;
    }
    stickTimer = 0.0f;
    if (row == kLastRow && chapter < kLastChapter) {
        row = 0;
        chapter += 1;
        cursorSprite.move(0.0f, -kPageWrap);
        downSound.play();
    } else if (row < kLastRow) {
        row += 1;
        downSound.play();
        cursorSprite.move(0.0f, kRowStep);
    }
}

// Before a page's first level the cursor wraps to the previous page's last.
void NewMenuScene::MoveCursorUp() {
    if (chapter <= 0 || row < 0) {
        return;
    }
    stickTimer = 0.0f;
    if (row == 0 && chapter >= 2) {
        chapter -= 1;
        row = kLastRow;
        cursorSprite.move(0.0f, kPageWrap);
        upSound.play();
    } else if (row > 0) {
        row -= 1;
        upSound.play();
        cursorSprite.move(0.0f, -kRowStep);
    }
}
