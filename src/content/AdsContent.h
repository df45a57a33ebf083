#pragma once
// The advert layer's place in a scene: the object "AdsController" that every advert request is
// sent to, with the cross-promotion panel it falls back on, and our own house adverts' screen.
namespace content {

void BuildAds();

}  // namespace content
