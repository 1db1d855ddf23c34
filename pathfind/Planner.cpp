/*
 * Setup builds a normalised float cost map and sizes the pool, open list, per-cell open index and
 * closed set for one grid. Start sets finished to 0 for a search. Clear hands every open and
 * closed node back by counting the pool's free index down, so searches reuse the pool without
 * reallocating. FreeCostMap undoes Setup's per-grid storage.
 */
#include "pathfind/Planner.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <new>

Planner::~Planner() {
    Clear();
    FreeCostMap();
}

void Planner::FreeCostMap() {
    delete[] costMap_;
    costMap_ = nullptr;
    std::free(openByCell_);
    openByCell_ = nullptr;
    config_ = PlannerConfig();
    searchCount_ = 0;
    goal_ = nullptr;
}

bool Planner::Setup(const PlannerConfig& config) {
    const int32_t width = config.width;
    const int32_t height = config.height;
    if (config.startX < 0 || config.startX >= width || config.startY < 0 || config.startY >= height) return false;
    if (config.goalX < 0 || config.goalX >= width || config.goalY < 0 || config.goalY >= height) return false;
    if (config.startX == config.goalX && config.startY == config.goalY) return false;
    const int64_t cellCount = int64_t{width} * height;
    if (cellCount > INT32_MAX || config.cells == nullptr) return false;
    if (config.poolSize < 0 || config.openCapacity < 0) return false;
    const int32_t cells = static_cast<int32_t>(cellCount);

    if (costMap_ != nullptr) FreeCostMap();
    costMap_ = new (std::nothrow) float[static_cast<size_t>(cells)];
    if (costMap_ == nullptr) return false;

    float largest = -1.0f;
    for (int32_t i = 0; i < cells; ++i) {
        const double value = config.cells[i];
        // A cost no float holds is the largest float; a NaN is no cost.
        const float cost = std::isnan(value) ? 0.0f : value > FLT_MAX ? FLT_MAX : static_cast<float>(value);
        // Zero, negative and NaN costs all mark the cell blocked with -1.0.
        if (cost <= 0.0f) {
            costMap_[i] = -1.0f;
        } else {
            costMap_[i] = cost;
            if (cost > largest) largest = cost;
        }
    }
    bool ready = largest > 0.0f;
    if (ready) {
        for (int32_t i = 0; i < cells; ++i)
            if (costMap_[i] > 0.0f) costMap_[i] = costMap_[i] / largest + 1.0f;
        // The old nodes go with the pool: nothing may point at them.
        openList_.Clear();
        closedSet_.Reset();
        // Zeroed by the system page by page as the search reaches its cells.
        openByCell_ = static_cast<Node**>(std::calloc(static_cast<size_t>(cells), sizeof(Node*)));
        // A size of 0 means one per cell. The && chain stops at the first failure, so the pool and
        // open list are set up only once openByCell_ exists.
        ready = openByCell_ != nullptr && pool_.Init(config.poolSize != 0 ? config.poolSize : cells) &&
                openList_.Allocate(static_cast<uint32_t>(config.openCapacity != 0 ? config.openCapacity : cells));
    }
    if (!ready) {
        FreeCostMap();
        return false;
    }
    closedSet_.Resize(config.hashBits);

    config_ = config;
    if (!(config_.weight >= 0.0f)) config_.weight = 0.0f;  // below 0, or NaN
    if (config_.weight > 1.0f) config_.weight = 1.0f;
    searchCount_ = 0;
    goal_ = nullptr;
    finished_ = 1;
    return true;
}

void Planner::Start() {
    goal_ = nullptr;
    finished_ = 0;
    searchCount_ = 0;
}

void Planner::Clear() {
    const uint32_t open = openList_.Size();
    for (uint32_t i = 0; i < open; ++i) {
        const Node* node = openList_.At(i);
        // Null entries are skipped and not counted against the pool.
        if (node == nullptr) continue;
        pool_.ReleaseOne();
        // The per-cell entry is cleared along with the node, so it never points at a node that is
        // back in the pool.
        if (openByCell_ != nullptr) openByCell_[CellOf(node)] = nullptr;
    }
    openList_.Clear();
    closedSet_.ReleaseAll(pool_);
    finished_ = 1;
    goal_ = nullptr;
}

float Planner::GoalCost() const { return goal_ != nullptr ? goal_->g : -1.0f; }

int32_t Planner::PathLength() const {
    int32_t length = 0;
    // The count includes both the goal and the start, so a one-step path gives 2.
    for (const Node* n = goal_; n != nullptr; n = n->parent) ++length;
    return length;
}
