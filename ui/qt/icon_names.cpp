/*
 * Maps icon file names to Qt icons through a fixed table. find trims and lower-cases the name and
 * scans the table for an exact file match; themeNameForIcon and iconFor both go through it.
 * iconFor prefers the freedesktop theme icon and falls back to the style's standard pixmap.
 * buttonFace decides whether a small button shows a caption, an icon or an arrow.
 */
#include "ui/qt/icon_names.h"

#include <QApplication>
#include <QStyle>
#include <array>

#include "runtime/vocabulary.h"

namespace uiqt {
namespace {

struct IconName {
  const char* file;
  const char* theme;
  QStyle::StandardPixmap fallback;
};

// Some different file names share one theme icon and fallback: a.ico and wainsert.ico both give
// list-add. Each file name appears once, so the order of entries does not change any lookup.
constexpr std::array<IconName, 13> kIcons = {{
    {"waok.ico", "dialog-ok", QStyle::SP_DialogOkButton},
    {"wacancel.ico", "dialog-cancel", QStyle::SP_DialogCancelButton},
    {"close.ico", "window-close", QStyle::SP_DialogCloseButton},
    {"a.ico", "list-add", QStyle::SP_FileDialogNewFolder},
    {"c.ico", "document-edit", QStyle::SP_FileDialogDetailedView},
    {"b.ico", "list-remove", QStyle::SP_TrashIcon},
    {"waview.ico", "document-open", QStyle::SP_FileDialogContentsView},
    {"wainsert.ico", "list-add", QStyle::SP_FileDialogNewFolder},
    {"wachange.ico", "document-edit", QStyle::SP_FileDialogDetailedView},
    {"wadelete.ico", "list-remove", QStyle::SP_TrashIcon},
    {"waclose.ico", "window-close", QStyle::SP_DialogCloseButton},
    {"select.ico", "dialog-ok-apply", QStyle::SP_DialogApplyButton},
    {"waframe.ico", "applications-office", QStyle::SP_ComputerIcon},
}};

const IconName* find(const std::string& file_name) {
  // Trimming and lower-casing makes " WAOK.ICO" match "waok.ico"; every table entry is already
  // lower case.
  const QString key = QString::fromStdString(file_name).trimmed().toLower();
  for (const auto& entry : kIcons) {
    if (key == QLatin1String(entry.file)) return &entry;
  }
  return nullptr;
}

}  // namespace

QString themeNameForIcon(const std::string& file_name) {
  const IconName* entry = find(file_name);
  return entry ? QString::fromLatin1(entry->theme) : QString();
}

QIcon iconFor(const std::string& file_name) {
  const IconName* entry = find(file_name);
  if (!entry) return {};
  QIcon fallback;
  // When style() gives null, the fallback stays a null icon, so a name missing from the theme then
  // gives a null QIcon.
  if (auto* style = QApplication::style()) fallback = style->standardIcon(entry->fallback);
  return QIcon::fromTheme(QString::fromLatin1(entry->theme), fallback);
}

ButtonFace buttonFace(const std::string& icon) {
  ButtonFace face;
  // The runtime's own names are checked before the file table. The ellipsis has an empty icon and
  // a caption, so setButtonFace gives the button a text-only style.
  if (icon == rt::ICON_Ellipsis) {
    face.caption = QStringLiteral("...");
  } else if (icon == rt::ICON_Zoom) {
    QIcon fallback;
    if (auto* style = QApplication::style())
      fallback = style->standardIcon(QStyle::SP_FileDialogContentsView);
    face.icon = QIcon::fromTheme(QStringLiteral("edit-find"), fallback);
  } else if (QIcon file = iconFor(icon); !file.isNull()) {
    face.icon = file;
  } else {
    face.arrow = Qt::DownArrow;  // rt::ICON_Pick, and any name without a picture
  }
  return face;
}

}  // namespace uiqt
