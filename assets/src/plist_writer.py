"""Writes particle descriptions in the XML property-list format particle editors export."""
import plistlib


def write(path, emitter):
    with open(path, "wb") as f:
        plistlib.dump(emitter, f, fmt=plistlib.FMT_XML, sort_keys=True)
    return {"texture": emitter.get("textureFileName"),
            "duration": emitter.get("duration"),
            "maxParticles": emitter.get("maxParticles")}
