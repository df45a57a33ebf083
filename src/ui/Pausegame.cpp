/*
 * Logs one fixed line for each mouse press on the object.
 */
#include "ui/Pausegame.h"

#include "platform/engine/Log.h"

namespace game {

void Pausegame::OnMouseDown() { rr::Log::Info("dddsadasdadadada"); }

}  // namespace game
