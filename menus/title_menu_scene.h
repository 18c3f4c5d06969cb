#pragma once

#include <SFML/Audio/Sound.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/System/Vector2.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/scene.h"

// The title menu: one page per chapter with a cursor on its five levels, a
// panel from which the game is quit, and the end picture after the last level.
class NewMenuScene : public VZScene {
  public:
    void Enter(std::string levelPath, std::string inputFile) override;
    void Exit() override;
    void Activate() override;
    void HandleEvent(sf::Event event) override;
    void HandleHeldInput() override;
    void Update() override;
    void Draw() override;
    bool PaintsWholeWindow() const override { return true; }

    void LoadImages();
    // Starts decoding every picture the menu shows, halving those it may,
    // ahead of Enter.
    static void PrefetchPictures();
    void SetUpAudio();

    sf::Sprite backgroundSprite;
    sf::Sprite levelsSprite;
    sf::Sprite panelSprite;
    sf::Sprite logoSprite;
    sf::Sprite cursorSprite;
    sf::Sprite endPictureSprite;
    sf::Sound upSound;
    sf::Sound downSound;
    sf::Sound noSound;
    sf::Sound okSound;
    sf::Vector2f center;
    std::string bindingsFile;
    float stickTimer = 0.0f;
    std::int32_t chapter = 0;
    std::int32_t row = 0;
    bool showEndPicture = false;

  private:
    // What HandleEvent does for each control.
    void LeaveEndPicture();   // any key: back to the title, its music again
    void TurnPage(int step);  // -1 left, 1 right: the chapter before or after
    void Confirm();           // quits from the panel, else starts the level chosen
    void MoveCursorDown();
    void MoveCursorUp();
};
