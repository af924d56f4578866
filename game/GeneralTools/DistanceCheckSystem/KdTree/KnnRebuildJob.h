#pragma once
// Job body that rebuilds a k-d tree on a worker thread. Holds a copy of the container (sharing its storage);
// every query job of the same frame must depend on it.

#include "GeneralTools/DistanceCheckSystem/KdTree/KnnContainer.h"

struct KnnRebuildJob
{
    KnnContainer _container;

    explicit KnnRebuildJob(const KnnContainer& container) : _container(container) {}

    void Execute() { _container.Rebuild(); }
};
