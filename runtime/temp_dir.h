#pragma once
// TempDir: a new empty directory under the system's temporary directory, removed with everything
// in it on destruction. With Enter::Yes it is also the process's working directory for its life
// (the previous one comes back on destruction), which is how tests give the record store and the
// INI files a fresh place. Header only.
//
// Failure: when no directory can be made, path() is empty and nothing else happens (the working
// directory stays as it was). Threads: the working directory is process-wide; make and destroy a
// TempDir that enters while no other thread depends on it.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace rt {

class TempDir {
 public:
  enum class Enter { No, Yes };

  explicit TempDir(Enter enter = Enter::Yes, std::string_view prefix = "quillet-brassol") {
    std::error_code ec;
    std::string tmpl =
        (std::filesystem::temp_directory_path(ec) / (std::string(prefix) + "-XXXXXX")).string();
    if (!::mkdtemp(tmpl.data())) return;
    path_ = tmpl;
    if (enter == Enter::No) return;
    previous_ = std::filesystem::current_path(ec);
    std::filesystem::current_path(path_, ec);
    if (ec) previous_.clear();
  }
  ~TempDir() {
    std::error_code ec;
    if (!previous_.empty()) std::filesystem::current_path(previous_, ec);
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }  // empty when none could be made
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }
  bool exists(std::string_view name) const {
    std::error_code ec;
    return std::filesystem::exists(file(name), ec);
  }

 private:
  std::string path_;
  std::filesystem::path previous_;
};

}  // namespace rt
