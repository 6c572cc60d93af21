/*
 * Keeps one process-wide set of browse menu texts behind a mutex, and shows entries as a runtime
 * pop-up menu whose answer it checks against their range and greyed flags.
 */
#include "framework/browse_popup_texts.h"

#include <mutex>

#include "runtime/popup_menu.h"

namespace fw {

namespace {

std::mutex g_mu;
BrowsePopupTexts& texts() {
  static BrowsePopupTexts t;
  return t;
}
}  // namespace

void SetBrowsePopupTexts(const BrowsePopupTexts& t) {
  std::lock_guard<std::mutex> lk(g_mu);
  texts() = t;
}

BrowsePopupTexts GetBrowsePopupTexts() {
  std::lock_guard<std::mutex> lk(g_mu);
  return texts();
}

int ShowBrowsePopup(const std::vector<std::string>& entries, const std::vector<bool>& disabled) {
  if (entries.empty()) return 0;
  std::vector<rt::PopupItem> items;
  for (std::size_t i = 0; i < entries.size(); ++i)
    items.push_back(rt::PopupItem{entries[i], i < disabled.size() && disabled[i], false});
  const int choice = rt::popup(items);
  if (choice < 1 || choice > static_cast<int>(entries.size())) return 0;
  // A greyed entry yields 0 even when the runtime returns it: with disabled {false, true}, choice
  // 2 gives 0.
  return items[static_cast<std::size_t>(choice - 1)].disabled ? 0 : choice;
}

}  // namespace fw
