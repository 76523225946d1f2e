#pragma once
// Part templates of the sculptures (rings, tentacles) and their broken copies.
namespace content::sculptures {

void RegisterRings();
void RegisterMedusa();

} // namespace content::sculptures
