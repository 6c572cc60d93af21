/*
 * Builds the names a screen reader speaks for a window's controls, keyed by feq. Captions come
 * from CP1252 text with ampersand markers dropped, and controls are walked in ascending feq order
 * so a prompt can name the next entry or drop list.
 */
#include "ui/qt/accessible_names.h"

#include <vector>

#include "runtime/vocabulary.h"
#include "ui/qt/text_codec.h"

namespace uiqt {
namespace {

bool namedByItsText(int type) {
  return type == rt::CONTROL_Button || type == rt::CONTROL_Check || type == rt::CONTROL_Radio ||
         type == rt::CONTROL_Tab || type == rt::CONTROL_Option || type == rt::CONTROL_Group;
}

bool namedByItsPrompt(int type) { return rt::isEditType(type) || type == rt::CONTROL_DropList; }

QString header(const rt::ControlView& list, int column) {
  // Columns are numbered from 1, and an out-of-range column yields an empty string, which leaves
  // the control unnamed.
  if (column < 1 || column > static_cast<int>(list.columns.size())) return {};
  return spokenCaption(list.columns[static_cast<std::size_t>(column - 1)].header);
}

}  // namespace

QString spokenCaption(const std::string& cp1252) {
  const QString text = fromCp1252(cp1252);
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // "&Save" gives "Save" and "a&&b" gives "a&b"; a lone trailing ampersand is kept.
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;  // the marked letter follows
    out += text[i];
  }
  return out.simplified();
}

std::map<int, QString> accessibleNames(const rt::WindowView& view) {
  std::map<int, const rt::ControlView*> by_feq;
  // A duplicated feq keeps only the last control, and pairing follows feq order rather than the
  // order of view.controls.
  for (const auto& c : view.controls) by_feq[c.feq] = &c;
  std::map<int, QString> names;
  QString prompt;  // the last prompt, until a control takes it
  for (const auto& [feq, c] : by_feq) {
    QString name;
    if (c->type == rt::CONTROL_Prompt) {
      // "Descripción:" names its entry "Descripción".
      prompt = spokenCaption(c->text);
      while (prompt.endsWith(QLatin1Char(':'))) prompt.chop(1);
      prompt = prompt.trimmed();
      continue;
    }
    if (c->over_list != 0) {
      if (auto it = by_feq.find(c->over_list); it != by_feq.end())
        name = header(*it->second, c->over_col);
    } else if (namedByItsText(c->type)) {
      name = spokenCaption(c->text);
    } else if (namedByItsPrompt(c->type)) {
      name = prompt;
    } else if (c->type == rt::CONTROL_List) {
      name = header(*c, 1);
      // Walks up the parents until a tab caption is found, the chain ends, or a parent feq is
      // absent.
      for (int p = c->parent; name.isEmpty() && p != 0;) {
        auto it = by_feq.find(p);
        if (it == by_feq.end()) break;
        if (it->second->type == rt::CONTROL_Tab) name = spokenCaption(it->second->text);
        p = it->second->parent;
      }
      if (name.isEmpty()) name = fromCp1252(view.title).simplified();
    }
    // A prompt speaks for the one control after it that takes the focus.
    if (rt::isFocusableType(c->type)) prompt.clear();
    // Unnamed controls get no entry at all.
    if (!name.isEmpty()) names[feq] = name;
  }
  return names;
}

}  // namespace uiqt
