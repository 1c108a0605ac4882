// What the JNI path needs from the device besides drawing: an image decoder for the
// texture cache and an audio backend. Installed once, at the first surface, before the
// game starts. Each platform build has its own definition: device_services_desktop.cpp
// for a desktop JVM; an Android build puts its own file in that one's place (README,
// "Building for Android").
#pragma once

void mivolune_install_device_services();
