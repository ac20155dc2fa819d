/*
 * Finds where two lists of draws differ and repaints only those parts of the screen. Draw pairs
 * the new frame's draws with the kept ones, marks the tiles that unpaired draws reach through
 * Damage, lets CollectRects turn the tiles into rectangles, and hands each rectangle to Paint.
 * When the target or its size differs, or too many tiles are marked, one rectangle over the whole
 * target takes their place. At the end the new list is swapped in as the base for the next
 * comparison.
 */
#include "platform/sdl/RetainedFrame.h"

#include <algorithm>

namespace Platform {

namespace {

bool Contains(const PixelRect& outer, const PixelRect& inner) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

// Past this share of the screen changed, one whole redraw beats many pieces.
constexpr int kWholePercent = 60;
// How far ahead in the last frame's draws a draw is looked for before it counts as new.
constexpr uint32_t kLookAhead = 512;

}  // namespace

void RetainedFrame::Damage(const PixelRect& r) {
    // Clipped to the tile grid, which may reach past the screen, so a draw partly or wholly
    // outside it cannot index beyond tiles_.
    PixelRect c = r.Intersect({0, 0, tilesX_ * kTile, tilesY_ * kTile});
    if (c.Empty()) return;
    // x1 and y1 are exclusive, hence the minus one: with 16-pixel tiles, x from 10 to 33 marks
    // tiles 0, 1 and 2, while x from 0 to 16 marks only tile 0.
    for (int ty = c.y0 / kTile; ty <= (c.y1 - 1) / kTile; ++ty)
        std::fill_n(tiles_.begin() + ty * tilesX_ + c.x0 / kTile, (c.x1 - 1) / kTile - c.x0 / kTile + 1, uint8_t{1});
}

void RetainedFrame::CollectRects(int w, int h) {
    // Runs of damaged tiles along each row, joined with the run above when they line up.
    rects_.clear();
    size_t rowStart = 0;
    for (int ty = 0; ty < tilesY_; ++ty) {
        const size_t prevStart = rowStart, prevEnd = rects_.size();
        rowStart = rects_.size();
        for (int tx = 0; tx < tilesX_;) {
            if (!tiles_[ty * tilesX_ + tx]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < tilesX_ && tiles_[ty * tilesX_ + end]) ++end;
            // The last column and row of tiles may hang over the edge, so they are cut to the
            // screen: at a width of 100 the seventh tile ends at 100, not 112.
            PixelRect r{tx * kTile, ty * kTile, std::min(end * kTile, w), std::min((ty + 1) * kTile, h)};
            bool joined = false;
            for (size_t k = prevStart; k < prevEnd; ++k)
                if (rects_[k].x0 == r.x0 && rects_[k].x1 == r.x1 && rects_[k].y1 == r.y0) {
                    // Moved to this row's part of the list, so the next row can join it too.
                    PixelRect grown = rects_[k];
                    grown.y1 = r.y1;
                    rects_.erase(rects_.begin() + static_cast<long>(k));
                    rects_.push_back(grown);
                    // The erase moved this row's part of the list down by one, so its start
                    // follows; the next row takes it as prevStart.
                    --rowStart;
                    joined = true;
                    break;
                }
            if (!joined) rects_.push_back(r);
            tx = end;
        }
    }
}

void RetainedFrame::Paint(Compositor& out, const DrawList& frame, const std::vector<uint32_t>& covers, const PixelRect& r) {
    const auto& ops = frame.Ops();
    // Start at the last draw that hides the whole rectangle; without one, from the background.
    size_t first = 0;
    bool hidden = false;
    // covers holds indices in draw order, so walking it backwards meets the topmost covering draw
    // first, and everything below that draw can be skipped.
    for (auto it = covers.rbegin(); it != covers.rend() && !hidden; ++it)
        if (Contains(ops[*it].cover, r)) {
            first = *it;
            hidden = true;
        }
    out.SetClip(r);
    if (!hidden) {
        const uint32_t bg = frame.Background();
        out.FillRect(r, {((bg >> 16) & 0xff) / 255.0f, ((bg >> 8) & 0xff) / 255.0f, (bg & 0xff) / 255.0f, 1});
    }
    for (size_t i = first; i < ops.size(); ++i)
        if (!ops[i].key.reach.Intersect(r).Empty()) DrawList::Replay(out, ops[i], r);
    out.ResetClip();
}

// Gathers its own covers instead of using covers_, because it is static and must leave the kept
// frame and its scratch lists alone.
void RetainedFrame::DrawWhole(Compositor& out, const DrawList& frame) {
    std::vector<uint32_t> covers;
    for (uint32_t j = 0; j < frame.Ops().size(); ++j)
        if (!frame.Ops()[j].cover.Empty()) covers.push_back(j);
    Paint(out, frame, covers, {0, 0, out.Width(), out.Height()});
}

const std::vector<PixelRect>& RetainedFrame::Draw(Compositor& out, DrawList& frame) {
    const int w = out.Width(), h = out.Height();
    const auto& now = frame.Ops();
    const auto& before = last_.Ops();
    covers_.clear();
    for (uint32_t j = 0; j < now.size(); ++j)
        if (!now[j].cover.Empty()) covers_.push_back(j);

    // The kept draws describe the target only while it has the same memory, pitch, size and
    // background; if one of these differs, no comparison is made.
    whole_ = !valid_ || target_ != out.Pixels() || pitch_ != out.Pitch() || last_.Width() != w || last_.Height() != h ||
             last_.Background() != frame.Background() || frame.Width() != w || frame.Height() != h;
    tilesX_ = (w + kTile - 1) / kTile;
    tilesY_ = (h + kTile - 1) / kTile;
    if (!whole_) {
        tiles_.assign(static_cast<size_t>(tilesX_) * tilesY_, 0);
        byHash_.clear();
        for (uint32_t i = 0; i < before.size(); ++i) byHash_.emplace_back(before[i].hash, i);
        std::sort(byHash_.begin(), byHash_.end());
        oldMatched_.assign(before.size(), 0);
        newMatched_.assign(now.size(), 0);
        matchOfNew_.assign(now.size(), 0);
        // Match in order: a draw that equals the next unmatched one of the last frame, or one a little further on.
        uint32_t i = 0;
        for (uint32_t j = 0; j < now.size(); ++j) {
            uint32_t found = UINT32_MAX;
            // The common case, an unchanged run of draws, is settled here without a hash search.
            if (i < before.size() && before[i] == now[j]) {
                found = i;
            } else {
                // Only the hash is compared, so the range holds every old draw with that hash.
                // Equality is still tested, since different draws can share one, and the nearest
                // match wins so that fewer old draws are skipped.
                auto range = std::equal_range(byHash_.begin(), byHash_.end(), std::make_pair(now[j].hash, 0u),
                                              [](const auto& a, const auto& b) { return a.first < b.first; });
                for (auto it = range.first; it != range.second; ++it)
                    if (it->second >= i && it->second - i <= kLookAhead && before[it->second] == now[j] &&
                        (found == UINT32_MAX || it->second < found))
                        found = it->second;
            }
            if (found == UINT32_MAX) continue;
            oldMatched_[found] = 1;
            newMatched_[j] = 1;
            matchOfNew_[j] = found;
            // Matches only move forward. If A B C becomes B A C, B takes old index 1 and i becomes
            // 2, so A finds no partner and is damaged as both an old and a new draw.
            i = found + 1;
        }
        // Unchanged opaque draws hide changes under them.
        occluders_.clear();
        for (uint32_t j : covers_)
            if (newMatched_[j]) occluders_.push_back({matchOfNew_[j], j, now[j].cover});
        // A draw is compared with the occluders by its index in its own list, as the same occluder
        // can stand at different positions in the two frames.
        auto hidden = [&](const PixelRect& r, uint32_t index, bool inOld) {
            for (const Occluder& o : occluders_)
                if ((inOld ? o.oldIndex : o.newIndex) > index && Contains(o.cover, r)) return true;
            return false;
        };
        for (uint32_t k = 0; k < before.size(); ++k)
            if (!oldMatched_[k] && !hidden(before[k].key.reach, k, true)) Damage(before[k].key.reach);
        for (uint32_t j = 0; j < now.size(); ++j)
            if (!newMatched_[j] && !hidden(now[j].key.reach, j, false)) Damage(now[j].key.reach);
        const size_t damaged = static_cast<size_t>(std::count(tiles_.begin(), tiles_.end(), uint8_t{1}));
        // Of 100 tiles, 60 damaged ones are still drawn in pieces and 61 turn into a whole redraw.
        whole_ = damaged * 100 > tiles_.size() * kWholePercent;
        if (!whole_) CollectRects(w, h);
    }
    if (whole_) rects_.assign(1, PixelRect{0, 0, w, h});
    for (const PixelRect& r : rects_) Paint(out, frame, covers_, r);

    target_ = out.Pixels();
    pitch_ = out.Pitch();
    valid_ = true;
    // Comes last, because Paint reads the new draws through frame; now and before name swapped
    // contents from here on.
    std::swap(last_, frame);
    return rects_;
}

}  // namespace Platform
