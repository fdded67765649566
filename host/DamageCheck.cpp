#include "host/DamageCheck.h"

#include "engine/Log.h"

namespace host {

namespace {
constexpr uint64_t kDifferencesLogged = 5;
}

std::unique_ptr<DamageCheck> DamageCheck::start(engine::Window& frame, bool ignoreColour) {
    const engine::Size size = frame.getFrameSize();
    std::unique_ptr<engine::Window> reference =
        engine::Window::offscreen(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!reference) {
        engine::log("damage", "no reference frame to check the drawing against");
        return nullptr;
    }
    frame.setDrawEveryFrame(true);
    frame.setDamageIgnoresColour(ignoreColour);
    reference->setDrawEveryFrame(true);
    reference->setRedrawEverything(true);
    return std::unique_ptr<DamageCheck>(new DamageCheck(frame, std::move(reference)));
}

DamageCheck::DamageCheck(engine::Window& frame, std::unique_ptr<engine::Window> reference)
    : frame_(frame), reference_(std::move(reference)) {
    tee_.first = &frame_.renderer();
    tee_.second = &reference_->renderer();
}

void DamageCheck::beginFrame() {
    frame_.beginFrame();
    reference_->beginFrame();
}

void DamageCheck::compare(uint64_t frameNumber) {
    int w = 0, h = 0, rw = 0, rh = 0;
    if (!frame_.readPixels(drawn_, w, h) || !reference_->readPixels(whole_, rw, rh)) {
        engine::log("damage", "frame %llu: cannot read the frames back", static_cast<unsigned long long>(frameNumber));
        ++differing_;
        return;
    }
    ++compared_;
    const long long redrawn = frame_.lastRedrawnPixels();
    if (redrawn > 0 && redrawn < static_cast<long long>(w) * h) ++drawnInPart_;
    if (drawn_ == whole_) return;
    if (++differing_ > kDifferencesLogged) return;
    size_t count = 0, first = drawn_.size();
    for (size_t i = 0; i < drawn_.size() && i < whole_.size(); i += 3) {
        if (drawn_[i] != whole_[i] || drawn_[i + 1] != whole_[i + 1] || drawn_[i + 2] != whole_[i + 2]) {
            ++count;
            if (first == drawn_.size()) first = i / 3;
        }
    }
    engine::log("damage", "frame %llu differs from a whole redraw in %zu pixels, the first at (%zu, %zu)",
                static_cast<unsigned long long>(frameNumber), count, w > 0 ? first % w : 0, w > 0 ? first / w : 0);
}

void DamageCheck::report() const {
    engine::log("damage", "%llu frames compared, %llu drawn in part, %llu differing",
                static_cast<unsigned long long>(compared_), static_cast<unsigned long long>(drawnInPart_),
                static_cast<unsigned long long>(differing_));
}

}  // namespace host
