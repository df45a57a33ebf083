/*
 * Marks the UI for a new layout when a component appears, disappears, or is switched on or off.
 */
#include "platform/engine/ui/UiComponent.h"

#include "platform/engine/ui/UiSystem.h"

namespace rr::ui {

void UiComponent::Awake() { UiSystem::MarkStructureChanged(); }
void UiComponent::OnEnable() { UiSystem::MarkDirty(); }
void UiComponent::OnDisable() { UiSystem::MarkDirty(); }
void UiComponent::OnDestroy() { UiSystem::MarkStructureChanged(); }

}  // namespace rr::ui
