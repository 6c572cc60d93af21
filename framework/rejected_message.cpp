/*
 * Holds the process's wording for refused field input in one function-pointer slot, guarded by a
 * mutex, starting with the English wording here. SetRejectedWording replaces the slot (null puts
 * the English one back) and WordRejected calls whatever the slot holds. ShowRejected ties it
 * together: it names the field from the prompt before the control, words the refusal and shows it
 * in a message box.
 */
#include "framework/rejected_message.h"

#include <mutex>
#include <optional>

#include "runtime/codepage.h"
#include "runtime/message_box.h"
#include "runtime/picture.h"
#include "runtime/vocabulary.h"

namespace fw {
namespace {

RejectedMessage englishWording(std::string_view field, const rt::Refusal& refusal) {
  // An empty field name is worded as "the field".
  const std::string name = field.empty() ? std::string("the field") : std::string(field);
  RejectedMessage m;
  m.caption = "Value Not Accepted";
  // An unheld character takes precedence: its message ignores the reason and the largest value.
  if (!refusal.unheld.empty()) {
    m.text = "The character " + rt::codePointName(refusal.unheld) + " cannot be stored in " + name +
             ".|Nothing was saved; remove or replace the character.";
    return m;
  }
  m.text = "The value typed in " + name + " is not accepted: " + refusal.reason + ".";
  // The largest-value line is added only when LargestText has something to show.
  if (const std::string largest = LargestText(refusal); !largest.empty())
    m.text += "|The largest value it holds is " + largest + ".";
  return m;
}

std::mutex& wordingMutex() {
  static std::mutex m;
  return m;
}
RejectedWording& wordingSlot() {
  static RejectedWording wording = englishWording;
  return wording;
}

}  // namespace

void SetRejectedWording(RejectedWording wording) {
  std::lock_guard<std::mutex> lock(wordingMutex());
  wordingSlot() = wording != nullptr ? wording : englishWording;
}

RejectedMessage WordRejected(std::string_view field, const rt::Refusal& refusal) {
  // Only the pointer copy happens under the lock; the wording function runs unlocked, so it may
  // itself call SetRejectedWording without blocking.
  RejectedWording wording;
  {
    std::lock_guard<std::mutex> lock(wordingMutex());
    wording = wordingSlot();
  }
  return wording(field, refusal);
}

std::string LargestText(const rt::Refusal& refusal) {
  if (!refusal.largest) return {};
  // Wide enough for any variable the runtime binds; grouped by thousands as lists show numbers.
  const std::optional<rt::Picture> pic =
      rt::Picture::parse("n-40." + std::to_string(refusal.largest->scale()));
  // The picture's decimals follow the value's scale, e.g. scale 2 gives "n-40.2"; if that picture
  // does not parse, the plain decimal form is used.
  if (!pic) return refusal.largest->toString();
  const std::string text = pic->format(*refusal.largest);
  // The picture pads to its width, so leading spaces are cut; an all-space result is returned as
  // it is.
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? text : text.substr(first);
}

std::string FieldNameOf(const rt::Window& window, int feq) {
  // Controls are numbered in declaration order: the prompt of an entry is the number before it.
  const int prompt = feq - 1;
  if (window.type(prompt) != rt::CONTROL_Prompt) return {};
  std::string name;
  for (char ch : window.text(prompt))
    if (ch != '&') name.push_back(ch);
  while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
  return name;
}

void ShowRejected(const rt::Window& window, int feq, const rt::Refusal& refusal) {
  const RejectedMessage m = WordRejected(FieldNameOf(window, feq), refusal);
  rt::message(m.text, m.caption, rt::ICON_Exclamation, rt::BUTTON_OK);
}

}  // namespace fw
