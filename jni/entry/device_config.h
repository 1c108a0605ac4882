// What the Android activity tells the library about the device before the first
// surface (GameRenderer.nativeConfigure): where the app may keep files, and the
// device's language. Called on the rendering thread.
#pragma once
#include <string>

// `filesDir`: an absolute folder (Context.getFilesDir()); the store is the file "store"
// in it. A folder that cannot be made or written gives one log line and a store kept in
// memory for this run: the game plays, progress is not kept. Once the game has started,
// the store stays where it is (another folder is logged and ignored).
// `languageCode`: Locale.getDefault().getLanguage() ("fr", "fil"), or a whole locale
// ("pt_BR"); its language part becomes the device language the language number is read
// from. Text that is no language code is logged and ignored.
// An empty argument (a null from Java) keeps what is there: the store's default place,
// the locale environment's language.
void mivolune_configure(const std::string& filesDir, const std::string& languageCode);
