// ItemRegistry rides on an ImGui context hook: the hook list belongs to the context, so a registry
// needs no global, and a context without one (production) costs note_item a scan of an empty list.
#include "ui/widgets/controls.h"
#include "ui/widgets/imgui_access.h"

namespace rigpanel::ui {
namespace {

constexpr ImGuiID REGISTRY_OWNER = 0x52504952u;  // marks our hook among any others

}  // namespace

ItemRegistry::~ItemRegistry() { detach(); }

void ItemRegistry::attach(ImGuiContext* context) {
  detach();
  const HookCallback clear = [](ImGuiContext*, ImGuiContextHook* hook) {
    auto* registry = static_cast<ItemRegistry*>(hook_user_data(hook));
    registry->rects_.clear();
    registry->ids_.clear();
  };
  hook_id_ = add_hook(context, HookPoint::BeforeNewFrame, REGISTRY_OWNER, clear, this);
  context_ = context;
}

void ItemRegistry::detach() {
  if (context_ != nullptr) remove_hook(context_, hook_id_);
  context_ = nullptr;
  hook_id_ = 0;
}

void ItemRegistry::record(std::string_view name, ImVec2 min, ImVec2 max, ImGuiID id) {
  auto it = rects_.find(name);
  if (it == rects_.end()) it = rects_.emplace(std::string(name), ItemRect{}).first;
  it->second = ItemRect{min, max};
  auto at = ids_.find(name);
  if (at == ids_.end()) at = ids_.emplace(std::string(name), 0).first;
  at->second = id;
}

std::optional<ItemRect> ItemRegistry::find(std::string_view name) const {
  const auto it = rects_.find(name);
  if (it == rects_.end()) return std::nullopt;
  return it->second;
}

ImGuiID ItemRegistry::find_id(std::string_view name) const {
  const auto it = ids_.find(name);
  return it == ids_.end() ? 0 : it->second;
}

void note_item(std::string_view name) {
  const auto record = [](void* registry, void* item_name) {
    static_cast<ItemRegistry*>(registry)->record(*static_cast<std::string_view*>(item_name), ImGui::GetItemRectMin(),
                                                 ImGui::GetItemRectMax(), item_state().last_item);
  };
  visit_hooks(HookPoint::BeforeNewFrame, REGISTRY_OWNER, record, &name);
}

std::string_view item_name(std::string_view label) {
  const std::size_t id = label.find("###");
  return id == std::string_view::npos ? label : label.substr(id + 3);
}

}  // namespace rigpanel::ui
