#pragma once

namespace zv {

class Game;

/// @brief The play screen, created at its first use: all that the pause menu (which resumes,
/// restarts or hands it Esc, N and X) and the name entry (which reads its clock) call.
class PlayScreenLink {
public:
    virtual ~PlayScreenLink() = default;
    virtual Game& GameForm() = 0;
};

}  // namespace zv
