#pragma once
// A file dragged from the system's file manager and dropped on a window.
#include <QObject>

#include <filesystem>
#include <functional>

namespace ledvora {

class FileDrop : public QObject {
public:
    // `wanted` tells whether a file may be dropped now (the drag is refused otherwise);
    // `dropped` receives it. Only a drag of exactly one local file is considered.
    FileDrop(QWidget* window, std::function<bool(const std::filesystem::path&)> wanted,
             std::function<void(const std::filesystem::path&)> dropped);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(const std::filesystem::path&)> wanted_;
    std::function<void(const std::filesystem::path&)> dropped_;
};

}  // namespace ledvora
