#include "pathfind/AStarPlanner.h"

#include <cstdlib>
#include <span>

namespace {

// One unit in the last place above the float nearest to the square root of 2.
constexpr float kDiagonalFactor = 1.41421366f;

struct Step {
    int32_t dx;
    int32_t dy;
    bool diagonal;
};

// The neighbours in the order they are visited, with and without the
// diagonal ones.
constexpr Step kAllSteps[8] = {
    {-1, -1, true}, {0, -1, false}, {1, -1, true}, {1, 0, false},
    {-1, 0, false}, {-1, 1, true},  {0, 1, false}, {1, 1, true},
};
constexpr Step kStraightSteps[4] = {{0, -1, false}, {1, 0, false}, {-1, 0, false}, {0, 1, false}};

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
    openByCell_[CellOf(node)] = node;
}

bool AStarPlanner::InsertOpen(Node* node) {
    // Bisection for the first element whose f is not above the node's.
    const float f = node->f;
    const uint32_t at = openList_.PartitionPoint([f](const Node* n) { return f < n->f; });
    return openList_.Insert(at, node);
}

uint32_t AStarPlanner::OpenIndexOf(const Node* node) const {
    // The list is sorted by f, so the node lies among those of its own f,
    // which begin where an insertion of its f would go.
    const float f = node->f;
    const uint32_t size = openList_.Size();
    for (uint32_t i = openList_.PartitionPoint([f](const Node* n) { return f < n->f; });
         i < size && !(openList_.At(i)->f < f); ++i)
        if (openList_.At(i) == node) return i;
    for (uint32_t i = size; i-- > 0;)
        if (openList_.At(i) == node) return i;
    return size;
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
    const std::span<const Step> steps = config_.diagonalMoves ? std::span<const Step>(kAllSteps) : kStraightSteps;

    Node* current = nullptr;
    while (openList_.PopBack(current)) {
        const int32_t x = current->x;
        const int32_t y = current->y;
        const float g = current->g;
        openByCell_[CellOf(current)] = nullptr;
        if (x == goalX && y == goalY) {
            closedSet_.Insert(current);
            goal_ = current;
            finished_ = 1;
            return true;
        }
        for (const Step& step : steps) {
            const int32_t nx = x + step.dx;
            const int32_t ny = y + step.dy;
            if (nx < 0 || nx >= width || ny < 0 || ny >= height) continue;
            const float k = costMap_[static_cast<int64_t>(ny) * width + nx];
            if (k == -1.0f) continue;
            const float gNew = step.diagonal ? g + d * k : g + k;
            // With weight 0 the blend adds exactly 0 (h and g are finite).
            float f = gNew;
            if (weight != 0.0f) {
                const float h = static_cast<float>(std::llabs(int64_t{goalX} - nx) + std::llabs(int64_t{goalY} - ny));
                float t = h - gNew;
                t = weight * t;
                f = gNew + t;
            }

            const int64_t cell = static_cast<int64_t>(ny) * width + nx;
            if (Node* node = openByCell_[cell]) {
                if (gNew < node->g) {
                    openList_.Erase(OpenIndexOf(node));
                    node->g = gNew;
                    node->parent = current;
                    node->f = f;
                    if (!InsertOpen(node)) openByCell_[cell] = nullptr;
                }
                continue;
            }
            if (Node* node = closed.Find(nx, ny)) {
                if (gNew < node->g) {
                    closed.Unlink();
                    node->g = gNew;
                    node->parent = current;
                    node->f = f;
                    // A full list leaves the node out.
                    if (InsertOpen(node)) openByCell_[cell] = node;
                }
                continue;
            }
            // An exhausted pool leaves the cell unreached.
            Node* node = pool_.NextNode();
            if (node == nullptr) continue;
            node->x = nx;
            node->y = ny;
            node->g = gNew;
            node->parent = current;
            node->f = f;
            node->next = nullptr;
            if (InsertOpen(node))
                openByCell_[cell] = node;
            else
                pool_.ReleaseOne();
        }
        closedSet_.Insert(current);
    }
    finished_ = 1;
    return true;
}
