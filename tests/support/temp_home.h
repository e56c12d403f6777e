#pragma once
// Temporary folders for tests.
//   TempFolder: a fresh folder under /tmp, removed with everything in it when the object goes
//               (files a test made read-only included).
//   TempHome:   a TempFolder whose subfolder "home" is the per-user folder (RUVANTA_HOME) for as
//               long as the object lives; the previous RUVANTA_HOME comes back afterwards.
//               With installLibrary() the built standard library lies in home/Data, as after the
//               program's first start, so farm files can be created there.
// Plain C++: usable from core tests and from window tests alike. Window tests also want their
// settings in the folder: see tests/ui/ui_fixture.h.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace ruvanta::test {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "ruvanta-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + pattern);
        dir_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(dir_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    // dir()/name as text.
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

private:
    std::filesystem::path dir_;
};

class TempHome : public TempFolder {
public:
    explicit TempHome(const std::string& prefix = "ruvanta-home") : TempFolder(prefix) {
        if (const char* old = std::getenv("RUVANTA_HOME")) previous_ = old;
        home_ = dir() / "home";
        std::filesystem::create_directories(home_);
        setenv("RUVANTA_HOME", home_.c_str(), 1);
    }
    ~TempHome() {
        if (previous_)
            setenv("RUVANTA_HOME", previous_->c_str(), 1);
        else
            unsetenv("RUVANTA_HOME");
    }

    // The per-user folder (RUVANTA_HOME) and its Data folder.
    const std::filesystem::path& home() const { return home_; }
    std::filesystem::path data() const { return home_ / "Data"; }
    // home()/Data/name as text.
    std::string dataPath(const std::string& name) const { return (data() / name).string(); }

#ifdef RUVANTA_STD_LIBRARY
    // Puts the built standard library into the Data folder.
    void installLibrary() const {
        std::filesystem::create_directories(data());
        std::filesystem::copy_file(RUVANTA_STD_LIBRARY, data() / "원료성분표.std",
                                   std::filesystem::copy_options::overwrite_existing);
    }
#endif

private:
    std::filesystem::path home_;
    std::optional<std::string> previous_;
};

}  // namespace ruvanta::test
