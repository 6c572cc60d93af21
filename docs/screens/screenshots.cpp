// screenshots: writes the pictures of the user's guide (docs/images/*.png) from the programs'
// real windows on the Qt offscreen platform.
//
//   screenshots quillet|brassol OUT_DIR
//
// Runs one program's tour (docs/screens/tour.h) in a temporary data folder and writes its
// pictures into OUT_DIR, one path per line on standard output. Exit status 0 when every picture
// was written, 1 when the tour failed (the reason on standard error), 2 for a wrong command line.
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "docs/screens/tour.h"
#include "runtime/temp_dir.h"
#include "ui/qt/qt_test_support.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kTourFailed = 1;

// The offscreen screen the pictures are taken on: the size of a small desk screen, so a window
// shows at the size and place a person sees it.
constexpr const char* kScreenConfig = R"({
  "screens": [{"name": "Desk", "x": 0, "y": 0, "width": 1024, "height": 768,
               "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]
})";

// The fonts the pictures are drawn with: those of the font package scripts/install-deps.sh
// installs, and only those, so that the windows (sized by their font) come out the same on every
// machine whatever other fonts it has.
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu";

// Points fontconfig at kFontFolder alone, through a configuration written into `folder`. Without
// that folder the machine's own fonts are used.
void useKnownFonts(const std::filesystem::path& folder) {
  if (!std::filesystem::is_directory(kFontFolder)) {
    std::cerr << "screenshots: " << kFontFolder << " is missing; the machine's fonts are used\n";
    return;
  }
  const std::filesystem::path config = folder / "fonts.conf";
  // A family the folder lacks (the windows ask for "MS Sans Serif") falls back on DejaVu Sans, and
  // glyphs are hinted slightly, as a desktop's usual configuration has it.
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" << kFontFolder
                        << "</dir>\n  <cachedir>" << (folder / "font-cache").string()
                        << "</cachedir>\n"
                        << "  <alias><family>monospace</family>"
                        << "<prefer><family>DejaVu Sans Mono</family></prefer></alias>\n"
                        << "  <match target=\"pattern\"><edit name=\"family\" mode=\"append_last\">"
                        << "<string>DejaVu Sans</string></edit></match>\n"
                        << "  <match target=\"font\"><edit name=\"hintstyle\" mode=\"assign\">"
                        << "<const>hintslight</const></edit></match>\n</fontconfig>\n";
  setenv("FONTCONFIG_FILE", config.c_str(), /*overwrite=*/1);
}

// The application on that screen, made before the program driver would make its own (which is
// then used as it is). False when the screen's description cannot be written.
bool makeApplication(const rt::TempDir& folder) {
  useKnownFonts(folder.path());
  const std::filesystem::path config = std::filesystem::path(folder.path()) / "screen.json";
  std::ofstream(config) << kScreenConfig;
  if (!std::filesystem::exists(config)) return false;
  static std::string platform = "offscreen:configfile=" + config.string();
  static int argc = 3;
  static char name[] = "screenshots", option[] = "-platform";
  static char* argv[] = {name, option, platform.data(), nullptr};
  uiqt::test::appSlot() = std::make_unique<QApplication>(argc, argv);
  return true;
}

int usage() {
  std::cerr << "usage: screenshots quillet|brassol OUT_DIR\n";
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return usage();
  const std::string program = argv[1];
  if (program != "quillet" && program != "brassol") return usage();
  std::error_code ec;
  const std::filesystem::path out = std::filesystem::absolute(argv[2], ec);
  if (ec || !std::filesystem::is_directory(out)) {
    std::cerr << "screenshots: " << argv[2] << " is not a folder\n";
    return kUsageError;
  }

  const rt::TempDir screen_folder(rt::TempDir::Enter::No);
  if (screen_folder.path().empty() || !makeApplication(screen_folder)) {
    std::cerr << "screenshots: cannot describe the offscreen screen\n";
    return kTourFailed;
  }
  int status = 0;
  {
    screens::Tour tour(out);
    try {
      if (program == "quillet")
        screens::quilletTour(tour);
      else
        screens::brassolTour(tour);
    } catch (const screens::TourFailed& e) {
      std::cerr << "screenshots: " << program << ": " << e.what() << "\n";
      status = kTourFailed;
    }
    for (const std::string& path : tour.written()) std::cout << path << "\n";
  }
  // Qt's clean-up runs while the process's static objects still exist.
  uiqt::test::appSlot().reset();
  return status;
}
