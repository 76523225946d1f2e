#include "content/builders/sculptures/RingTemplates.h"
#include "content/builders/sculptures/Sculptures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/sculptures/SculptureRingWaves.h"

#include <string>

using namespace engine;

namespace content::sculptures {

void SetUpRingSculpture(SculptureRingWaves& ringWaves, const JsonFields& f) {
    SculptureRingWaves* sculpture = &ringWaves;
    ReadSculptureCoreFields(*sculpture, f);

    // Every ring of a merge has level 2 or more afterwards; the main ring stays the same
    // object (and the rings behind it can slide down) only while no part template covers
    // that level.
    if (sculpture->_partTemplates.size() > 1)
        f.Fail("_partTemplates",
               "a ring sculpture keeps its main ring through a merge only with 1 part template, "
               "found " +
                   std::to_string(sculpture->_partTemplates.size()));
    const std::uint32_t positions = sculpture->_maxPartsCount;
    sculpture->_ringSizes = f.FloatList("_ringSizes", positions);
    for (std::size_t i = 0; i < sculpture->_ringSizes.size(); ++i)
        if (!(sculpture->_ringSizes[i] > 0.0f))
            f.Fail("_ringSizes[" + std::to_string(i) + "]", "a ring's radius is above 0");
    sculpture->_mergeEffectSizes = f.FloatList("_mergeEffectSizes", positions);

    const Template* ring = sculpture->_partTemplates.front();
    BuildPartsPool(*sculpture->gameObject(), *ring, static_cast<int>(positions));
}

void BuildRingSculpture(GameObject& levelRoot, const JsonFields& f) {
    // The sculpture and its part holder stand at the level's origin, unturned and unscaled:
    // the rings compare their world position with points in the holder's space.
    GameObject* object = GameObject::Create("RingWaves", levelRoot.transform());
    SetUpRingSculpture(*object->AddComponent<SculptureRingWaves>(), f);
}

} // namespace content::sculptures
