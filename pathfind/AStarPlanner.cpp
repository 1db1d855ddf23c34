#include "pathfind/AStarPlanner.h"

#include <cstdlib>

namespace {

// One unit in the last place above the float nearest to the square root of 2.
constexpr float kDiagonalFactor = 1.41421366f;

struct Step {
    int32_t dx;
    int32_t dy;
    bool diagonal;
};

// The neighbours in the order they are visited.
constexpr Step kSteps[8] = {
    {-1, -1, true}, {0, -1, false}, {1, -1, true}, {1, 0, false},
    {-1, 0, false}, {-1, 1, true},  {0, 1, false}, {1, 1, true},
};

}  // namespace

void AStarPlanner::Start() {
    Planner::Start();
    if (costMap_ == nullptr || openList_.IsFull() || openList_.Capacity() == 0) return;
    Node* node = pool_.NextNode();
    if (node == nullptr) return;
    node->x = config_.startX;
    node->y = config_.startY;
    node->g = 0.0f;
    node->parent = nullptr;
    node->f = 0.0f;
    node->next = nullptr;
    openList_.PushBack(node);
}

bool AStarPlanner::InsertOpen(Node* node) {
    uint32_t lo = 0;
    uint32_t hi = openList_.Size();
    while (lo < hi) {
        const uint32_t mid = (lo + hi) / 2;
        if (node->f < openList_.At(mid)->f)
            lo = mid + 1;
        else
            hi = mid;
    }
    return openList_.Insert(lo, node);
}

bool AStarPlanner::Search() {
    ++searchCount_;
    const float d = config_.diagonalCost ? kDiagonalFactor : 1.0f;
    if (costMap_ == nullptr) {
        finished_ = 1;
        return true;
    }
    const int32_t width = config_.width;
    const int32_t height = config_.height;
    const int32_t goalX = config_.goalX;
    const int32_t goalY = config_.goalY;
    const float weight = config_.weight;
    NodeHashTable::Iterator closed(closedSet_);

    Node* current = nullptr;
    while (openList_.PopBack(current)) {
        const int32_t x = current->x;
        const int32_t y = current->y;
        const float g = current->g;
        if (x == goalX && y == goalY) {
            closedSet_.Insert(current);
            goal_ = current;
            finished_ = 1;
            return true;
        }
        for (const Step& step : kSteps) {
            if (step.diagonal && !config_.diagonalMoves) continue;
            const int32_t nx = x + step.dx;
            const int32_t ny = y + step.dy;
            if (nx < 0 || nx >= width || ny < 0 || ny >= height) continue;
            const float k = costMap_[static_cast<int64_t>(ny) * width + nx];
            if (k == -1.0f) continue;
            const float gNew = step.diagonal ? g + d * k : g + k;
            const float h = static_cast<float>(std::llabs(int64_t{goalX} - nx) + std::llabs(int64_t{goalY} - ny));
            float t = h - gNew;
            t = weight * t;
            const float f = gNew + t;

            if (Node* node = closed.Find(nx, ny)) {
                if (gNew < node->g) {
                    closed.Unlink();
                    node->g = gNew;
                    node->parent = current;
                    node->f = f;
                    // A full list leaves the node out.
                    InsertOpen(node);
                }
                continue;
            }
            bool open = false;
            for (uint32_t i = openList_.Size(); i-- > 0;) {
                Node* node = openList_.At(i);
                if (node->x != nx || node->y != ny) continue;
                open = true;
                if (gNew < node->g) {
                    openList_.Erase(i);
                    node->g = gNew;
                    node->parent = current;
                    node->f = f;
                    InsertOpen(node);
                }
                break;
            }
            if (open) continue;
            // An exhausted pool leaves the cell unreached.
            Node* node = pool_.NextNode();
            if (node == nullptr) continue;
            node->x = nx;
            node->y = ny;
            node->g = gNew;
            node->parent = current;
            node->f = f;
            node->next = nullptr;
            if (!InsertOpen(node)) pool_.ReleaseOne();
        }
        closedSet_.Insert(current);
    }
    finished_ = 1;
    return true;
}
