// A literal build of the grid planner as first written, kept to check the
// planner's search order: every path, tie order included, must stay the
// same. It is independent of the production code and slow on purpose: the
// open list is a sorted array searched from the back for a cell's node, the
// closed set a table of 2^8 chains keyed by the low 4 bits of x and y, and a
// node pool counted down and up as the planner does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "GridCheck.h"

namespace reference {

struct Request {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<double> cells;  // cell (x, y) at x + y * width
    gridcheck::Cell start;
    gridcheck::Cell goal;
    float weight = 0.0f;  // clamped to 0..1
    bool diagonalMoves = false;
    bool diagonalCost = true;
    int32_t poolSize = 0;      // 0: width * height
    int32_t openCapacity = 0;  // 0: width * height
};

struct Outcome {
    bool setUp = false;                  // false: the request was refused
    std::vector<gridcheck::Cell> path;   // start first; empty without goal
    float cost = -1.0f;                  // g of the goal, -1 without goal
};

namespace detail {

struct Node {
    Node* parent;
    int32_t x, y;
    float f, g;
    Node* next;
};

class ClosedSet {
public:
    static int32_t Bucket(int32_t x, int32_t y) { return (x & 15) | ((y & 15) << 4); }
    void Insert(Node* node) {
        Node*& head = buckets_[Bucket(node->x, node->y)];
        for (Node* n = head; n != nullptr; n = n->next)
            if (n == node) return;
        node->next = head;
        head = node;
    }
    // The node of cell (x, y) and the pointer that points at it.
    Node* Find(int32_t x, int32_t y, Node**& link) {
        link = &buckets_[Bucket(x, y)];
        for (Node* n = *link; n != nullptr; n = *link) {
            if (n->x == x && n->y == y) return n;
            link = &n->next;
        }
        return nullptr;
    }

private:
    Node* buckets_[256] = {};
};

}  // namespace detail

inline Outcome Plan(const Request& r) {
    using detail::Node;
    Outcome out;
    const int32_t w = r.width, h = r.height;
    if (r.start.x < 0 || r.start.x >= w || r.start.y < 0 || r.start.y >= h) return out;
    if (r.goal.x < 0 || r.goal.x >= w || r.goal.y < 0 || r.goal.y >= h) return out;
    if (r.start == r.goal) return out;
    std::vector<float> cost(static_cast<size_t>(w * h));
    float largest = -1.0f;
    for (size_t i = 0; i < cost.size(); ++i) {
        const float value = static_cast<float>(r.cells[i]);
        if (value <= 0.0f) {
            cost[i] = -1.0f;
        } else {
            cost[i] = value;
            if (value > largest) largest = value;
        }
    }
    if (!(largest > 0.0f)) return out;
    for (float& c : cost)
        if (c > 0.0f) c = c / largest + 1.0f;
    out.setUp = true;

    std::vector<Node> pool(static_cast<size_t>(r.poolSize != 0 ? r.poolSize : w * h));
    size_t nextFree = 0;
    const size_t capacity = static_cast<size_t>(r.openCapacity != 0 ? r.openCapacity : w * h);
    std::vector<Node*> open;  // logical order: largest f first
    detail::ClosedSet closed;
    const float weight = r.weight < 0.0f ? 0.0f : r.weight > 1.0f ? 1.0f : r.weight;
    const float d = r.diagonalCost ? 1.41421366f : 1.0f;

    auto insertOpen = [&](Node* node) {
        if (open.size() >= capacity) return false;
        size_t lo = 0, hi = open.size();
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (node->f < open[mid]->f)
                lo = mid + 1;
            else
                hi = mid;
        }
        open.insert(open.begin() + static_cast<std::ptrdiff_t>(lo), node);
        return true;
    };

    Node* start = &pool[nextFree++];
    *start = Node{nullptr, r.start.x, r.start.y, 0.0f, 0.0f, nullptr};
    open.push_back(start);
    const int32_t steps[8][3] = {{-1, -1, 1}, {0, -1, 0}, {1, -1, 1}, {1, 0, 0},
                                 {-1, 0, 0},  {-1, 1, 1}, {0, 1, 0},  {1, 1, 1}};
    Node* goal = nullptr;
    while (!open.empty()) {
        Node* current = open.back();
        open.pop_back();
        if (current->x == r.goal.x && current->y == r.goal.y) {
            closed.Insert(current);
            goal = current;
            break;
        }
        for (const auto& step : steps) {
            if (step[2] && !r.diagonalMoves) continue;
            const int32_t nx = current->x + step[0], ny = current->y + step[1];
            if (nx < 0 || nx >= w || ny < 0 || ny >= h) continue;
            const float k = cost[static_cast<size_t>(ny * w + nx)];
            if (k == -1.0f) continue;
            const float g = step[2] ? current->g + d * k : current->g + k;
            const float distance = static_cast<float>(std::abs(r.goal.x - nx) + std::abs(r.goal.y - ny));
            float t = distance - g;
            t = weight * t;
            const float f = g + t;
            Node** link = nullptr;
            if (Node* node = closed.Find(nx, ny, link)) {
                if (g < node->g) {
                    *link = node->next;
                    node->g = g;
                    node->parent = current;
                    node->f = f;
                    insertOpen(node);
                }
                continue;
            }
            bool isOpen = false;
            for (size_t i = open.size(); i-- > 0;) {
                Node* node = open[i];
                if (node->x != nx || node->y != ny) continue;
                isOpen = true;
                if (g < node->g) {
                    open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
                    node->g = g;
                    node->parent = current;
                    node->f = f;
                    insertOpen(node);
                }
                break;
            }
            if (isOpen || nextFree == pool.size()) continue;
            Node* node = &pool[nextFree++];
            *node = Node{current, nx, ny, f, g, nullptr};
            if (!insertOpen(node)) --nextFree;
        }
        closed.Insert(current);
    }
    if (goal != nullptr) {
        out.cost = goal->g;
        for (const Node* n = goal; n != nullptr; n = n->parent) out.path.insert(out.path.begin(), {n->x, n->y});
    }
    return out;
}

}  // namespace reference
