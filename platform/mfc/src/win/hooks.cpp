// Thread hooks (WH_CBT): the newest hook is called first and passes the call on
// with CallNextHookEx. A hook may remove itself while it runs.
#include <algorithm>
#include <memory>

#include "mfclayer.h"

namespace {
struct Hook {
  int idHook;
  HOOKPROC proc;
};
std::vector<Hook*>& Hooks() {
  static std::vector<Hook*> s_hooks;  // oldest first
  return s_hooks;
}
// Removed hooks stay allocated, so a handle kept by a running hook never dangles.
std::vector<std::unique_ptr<Hook>>& Graveyard() {
  static std::vector<std::unique_ptr<Hook>> s_dead;
  return s_dead;
}

LRESULT CallFrom(int idHook, size_t nBelow, int nCode, WPARAM wParam, LPARAM lParam) {
  auto& hooks = Hooks();
  for (size_t i = std::min(nBelow, hooks.size()); i-- > 0;) {
    if (hooks[i]->idHook == idHook) return hooks[i]->proc(nCode, wParam, lParam);
  }
  return 0;
}
}  // namespace

HHOOK SetWindowsHookExW(int idHook, HOOKPROC lpfn, HINSTANCE, DWORD) {
  if (lpfn == nullptr || idHook != WH_CBT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* h = new Hook{idHook, lpfn};
  Graveyard().emplace_back(h);
  Hooks().push_back(h);
  return reinterpret_cast<HHOOK>(h);
}

BOOL UnhookWindowsHookEx(HHOOK hhk) {
  auto& hooks = Hooks();
  auto it = std::find(hooks.begin(), hooks.end(), reinterpret_cast<Hook*>(hhk));
  if (it == hooks.end()) return FALSE;
  hooks.erase(it);
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam) {
  auto& hooks = Hooks();
  auto it = std::find(hooks.begin(), hooks.end(), reinterpret_cast<Hook*>(hhk));
  if (it == hooks.end()) return 0;
  return CallFrom((*it)->idHook, static_cast<size_t>(it - hooks.begin()), nCode, wParam, lParam);
}

namespace port::win {
LRESULT CallCbtHooks(int nCode, WPARAM wParam, LPARAM lParam) {
  return CallFrom(WH_CBT, Hooks().size(), nCode, wParam, lParam);
}
}  // namespace port::win
