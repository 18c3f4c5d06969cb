#include "shell/app.h"

int main() {
    return RunGame();
}
