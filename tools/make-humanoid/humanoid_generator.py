"""The humanoid generator, make-humanoid.py, as a module for the generators that build on its output (its
file name is not one Python can import)."""

import importlib.util
import os

_source = importlib.util.spec_from_file_location(
    "make_humanoid", os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-humanoid.py"))
humanoid = importlib.util.module_from_spec(_source)
_source.loader.exec_module(humanoid)
