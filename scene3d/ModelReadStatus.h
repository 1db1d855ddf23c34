// How reading a model file ended.
#pragma once

enum class ModelReadStatus {
    Ok,
    ReadError,    // reported as "# read error"
    MallocError,  // reported as "# malloc error"
};
