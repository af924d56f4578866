#pragma once
// The studio's toolbox of stateless helpers that features all over the game call, as Utilities::X: one
// namespace spread over themed headers (vectors, rotations, transforms, visibility, canvas, tweens, hierarchy
// and layers, debug drawing, type tests, random picks, collections, numbers). Each themed header says which
// thread may call it; include the one you need, or this header for all of them.

#include "GeneralTools/Utilities/UtilitiesCanvas.h"
#include "GeneralTools/Utilities/UtilitiesCollections.h"
#include "GeneralTools/Utilities/UtilitiesDebug.h"
#include "GeneralTools/Utilities/UtilitiesHierarchy.h"
#include "GeneralTools/Utilities/UtilitiesMathTypes.h"
#include "GeneralTools/Utilities/UtilitiesNumbers.h"
#include "GeneralTools/Utilities/UtilitiesRandom.h"
#include "GeneralTools/Utilities/UtilitiesRotations.h"
#include "GeneralTools/Utilities/UtilitiesTransforms.h"
#include "GeneralTools/Utilities/UtilitiesTweens.h"
#include "GeneralTools/Utilities/UtilitiesTypeTests.h"
#include "GeneralTools/Utilities/UtilitiesVectors.h"
#include "GeneralTools/Utilities/UtilitiesVisibility.h"
