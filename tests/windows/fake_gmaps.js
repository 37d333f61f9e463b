// A stand-in for the Google Maps JavaScript API: the few classes the map
// window uses, each call recorded in window.fakeCalls. Parameters of the
// script address: callback (called once loaded), delay (ms before that),
// auth=fail (report a refused key instead).
(function () {
  var calls = (window.fakeCalls = window.fakeCalls || []);
  var src = document.currentScript ? document.currentScript.src : "";
  calls.push({ fn: "script", url: src });

  function param(name) {
    var m = new RegExp("[?&]" + name + "=([^&]*)").exec(src);
    return m ? decodeURIComponent(m[1]) : null;
  }

  var nextId = 1;
  function describe(v) {
    if (v instanceof LatLng) return { lat: v.lat(), lng: v.lng(), noWrap: v.noWrap };
    if (v instanceof MVCArray) return { mvc: v.id };
    if (v instanceof Map) return { map: v.id };
    if (v && typeof v === "object") {
      var o = {};
      for (var k in v) o[k] = describe(v[k]);
      return o;
    }
    return v;
  }

  function LatLng(lat, lng, noWrap) {
    this._lat = lat;
    this._lng = lng;
    this.noWrap = noWrap;
    calls.push({ fn: "LatLng", args: [lat, lng, noWrap] });
  }
  LatLng.prototype.lat = function () { return this._lat; };
  LatLng.prototype.lng = function () { return this._lng; };

  function MVCArray() {
    this.id = nextId++;
    this.items = [];
    calls.push({ fn: "MVCArray", id: this.id });
  }
  MVCArray.prototype.push = function (x) {
    calls.push({ fn: "push", target: this.id, arg: describe(x) });
    return this.items.push(x);
  };
  MVCArray.prototype.getLength = function () { return this.items.length; };

  function Map(div, opts) {
    this.id = nextId++;
    calls.push({ fn: "Map", id: this.id, div: div ? div.id : null, opts: describe(opts) });
  }

  function Polyline(opts) {
    this.id = nextId++;
    calls.push({ fn: "Polyline", id: this.id, opts: describe(opts) });
  }
  Polyline.prototype.setMap = function (m) {
    calls.push({ fn: "setMap", target: this.id, map: m ? m.id : null });
  };

  var MapTypeId = { HYBRID: "hybrid", ROADMAP: "roadmap", SATELLITE: "satellite" };
  Object.defineProperty(MapTypeId, "TERRAIN", {
    get: function () {
      calls.push({ fn: "MapTypeId.TERRAIN" });
      return "terrain";
    }
  });

  window.google = { maps: { LatLng: LatLng, MVCArray: MVCArray, Map: Map, Polyline: Polyline, MapTypeId: MapTypeId } };

  var callback = param("callback");
  var delay = Number(param("delay") || 0);
  setTimeout(function () {
    if (param("auth") === "fail") {
      calls.push({ fn: "gm_authFailure" });
      window.gm_authFailure();
      return;
    }
    calls.push({ fn: "callback", name: callback });
    window[callback]();
  }, delay);
})();
