# F is assigned the function "Play/Pause" (virtual key 179): the media key
# comes out instead of F.
record:
	<record code="70" type="2" repeat="1" name="F" group="Play/Pause">
		<item code="179" state="0" delay="0" name="" />
	</record>
type:
	tap f
expect:
	playpause down
	playpause up
