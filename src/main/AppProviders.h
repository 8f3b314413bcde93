#pragma once
// Tells the application object how to make its advert and marketing providers, whose areas sit
// above it.
namespace Kestro {

void RegisterAppProviders();

} // namespace Kestro
