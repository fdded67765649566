/*
 * Checks partial redrawing by having a second, offscreen window redraw everything each frame and
 * comparing the pixels of both. start sets up the pair, and tee_ holds both renderers. For each
 * frame beginFrame comes first and compare follows once both are drawn; report logs the totals.
 * Against a Pixman reference the pixels must match exactly, while against SDL's software drawing a
 * small share may differ.
 */
#include "host/DamageCheck.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Log.h"

namespace host {

namespace {
constexpr uint64_t kDifferencesLogged = 5;
}

// Returns null when no reference window can be made, and in that case leaves the settings of frame
// unchanged. The check keeps a reference to frame, which must outlive it.
std::unique_ptr<DamageCheck> DamageCheck::start(engine::Window& frame, Against against) {
    const engine::Size size = frame.getFrameSize();
    const bool exact = against != Against::WindowDrawing;
    std::unique_ptr<engine::Window> reference = engine::Window::offscreen(
        static_cast<int>(size.width), static_cast<int>(size.height),
        exact ? engine::Window::Drawing::Pixman : engine::Window::Drawing::SdlSoftware);
    if (!reference) {
        engine::log("damage", "no reference frame to check the drawing against");
        return nullptr;
    }
    frame.setDrawEveryFrame(true);
    frame.setDamageIgnoresColour(against == Against::ColourBlind);
    reference->setDrawEveryFrame(true);
    reference->setRedrawEverything(true);
    return std::unique_ptr<DamageCheck>(new DamageCheck(frame, std::move(reference), exact));
}

DamageCheck::DamageCheck(engine::Window& frame, std::unique_ptr<engine::Window> reference, bool exact)
    : frame_(frame), reference_(std::move(reference)), exact_(exact) {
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
        // An unreadable frame counts as differing but not as compared, so differing_ can exceed
        // compared_.
        ++differing_;
        return;
    }
    ++compared_;
    const long long redrawn = frame_.lastRedrawnPixels();
    if (redrawn > 0 && redrawn < static_cast<long long>(w) * h) ++drawnInPart_;
    if (drawn_ == whole_) return;
    // The sizes are tested first because alike indexes whole_ by the length of drawn_.
    if (!exact_ && drawn_.size() == whole_.size() && alike(w, h)) return;
    // Every differing frame is counted, but only the first five are described in the log.
    if (++differing_ > kDifferencesLogged) return;
    // The size of drawn_ stands for "none found yet"; a pixel index is always smaller. With three
    // values a pixel, i = 2403 is pixel 801, which at width 800 lies at (1, 1).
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

bool DamageCheck::alike(int width, int height) {
    long long edgePixels = 0, beyondTwo = 0, differing = 0;
    for (size_t i = 0; i < drawn_.size(); i += 3) {
        int most = 0;
        // A pixel is judged by its worst channel: differences of 1, 0 and 4 make it 4.
        for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(drawn_[i + c] - whole_[i + c]));
        differing += most > 0;
        beyondTwo += most > 2;
        edgePixels += most > kLevels;
        largestDifference_ = std::max(largestDifference_, most);
    }
    // Each maximum is kept on its own, also for frames that pass, so the figures may come from
    // different frames.
    worstEdgePixels_ = std::max(worstEdgePixels_, edgePixels);
    worstBeyondTwo_ = std::max(worstBeyondTwo_, beyondTwo);
    worstDiffering_ = std::max(worstDiffering_, differing);
    // Multiplying both sides avoids a division that would round. If the limit were 100 per
    // million, an 800 by 600 frame could have 48 such pixels and still pass.
    return edgePixels * 1000000 <= kEdgePixelsPerMillion * width * height;
}

void DamageCheck::report() const {
    // alike never runs in an exact check, so only the inexact one has these figures.
    if (!exact_) {
        engine::log("damage",
                    "against a window's drawing, the worst frame: %lld pixels beyond %d levels, %lld beyond 2, %lld "
                    "differing; the largest difference %d levels",
                    worstEdgePixels_, kLevels, worstBeyondTwo_, worstDiffering_, largestDifference_);
    }
    engine::log("damage", "%llu frames compared, %llu drawn in part, %llu differing",
                static_cast<unsigned long long>(compared_), static_cast<unsigned long long>(drawnInPart_),
                static_cast<unsigned long long>(differing_));
}

}  // namespace host
