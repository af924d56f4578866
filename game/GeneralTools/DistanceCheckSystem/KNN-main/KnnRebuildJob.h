#pragma once
// Job body that rebuilds a k-d tree on a worker thread. Holds a copy of the container (sharing its storage);
// every query job of the same frame must depend on it.

#include "GeneralTools/DistanceCheckSystem/KNN-main/KnnContainer.h"

struct KnnRebuildJob
{
    KnnContainer m_container;

    explicit KnnRebuildJob(const KnnContainer& container) : m_container(container) {}

    void Execute() { m_container.Rebuild(); }
};
